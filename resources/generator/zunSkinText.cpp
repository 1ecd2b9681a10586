/*
 * Measures and draws letter-spaced text on a Cairo context, using two faces that are loaded once
 * and held until the destructor. Both width and draw set the font through select and take the room
 * between characters from gapBefore, so text anchored by its centre or right edge lands where its
 * measured width says.
 */
#include "zunSkinText.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
FT_Face loadFace(FT_Library library, const std::string& path)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
    return face;
}

const cairo_user_data_key_t freeTypeFaceKey{};

/// Extra space before character `i`: the tracking, plus the word gap on each side of a space.
double gapBefore(const std::string& text, size_t i, const zunTextStyle& style)
{
    // Reads the character before i, so i must be at least 1. With 0.55 tracking and a 1.2 word
    // gap, the space and the B in "A B" each get 0.55 + 0.6 = 1.15.
    const bool wordBreak = text[i] == ' ' || text[i - 1] == ' ';
    return style.trackingPx + (wordBreak ? style.wordGapPx / 2 : 0.0);
}

/// A Cairo face that closes its FreeType face when Cairo lets it go.
cairo_font_face_t* wrapFace(FT_Face face)
{
    // A face that failed to load stays null here, and that is what ok() reports.
    if (face == nullptr) return nullptr;
    cairo_font_face_t* wrapped = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_font_face_set_user_data(wrapped, &freeTypeFaceKey, face,
                                  [](void* data) { FT_Done_Face(static_cast<FT_Face>(data)); });
    return wrapped;
}
} // namespace

zunSkinText::zunSkinText(const std::string& fontDir)
{
    if (FT_Init_FreeType(&library) != 0) return;
    regular = wrapFace(loadFace(library, fontDir + "/DejaVuSansCondensed.ttf"));
    bold = wrapFace(loadFace(library, fontDir + "/DejaVuSansCondensed-Bold.ttf"));
}

zunSkinText::~zunSkinText()
{
    if (regular != nullptr) cairo_font_face_destroy(regular);
    if (bold != nullptr) cairo_font_face_destroy(bold);
    // Cairo's font caches hold the faces until reset; each face closes its FreeType face as it goes,
    // and only then may the FreeType library close.
    cairo_debug_reset_static_data();
    if (library != nullptr) FT_Done_FreeType(library);
}

void zunSkinText::select(cairo_t* cr, const zunTextStyle& style) const
{
    cairo_set_font_face(cr, style.bold ? bold : regular);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, style.sizePx * style.widthScale, style.sizePx);
    cairo_set_font_matrix(cr, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // With metrics hinting off, advances are not rounded to whole pixels, so fractional sizes such
    // as 7.5 keep their proportions.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double zunSkinText::width(cairo_t* cr, const std::string& text, const zunTextStyle& style) const
{
    select(cr, style);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    double spacing = 0;
    // Gaps lie only between characters: n characters have n - 1 of them, and an empty text has
    // none.
    for (size_t i = 1; i < text.size(); ++i)
        spacing += gapBefore(text, i, style);
    return extents.x_advance + spacing;
}

void zunSkinText::draw(cairo_t* cr, const std::string& text, double x, double baselineY, zunTextAlign align,
                       const zunTextStyle& style) const
{
    const double total = width(cr, text, style);
    double penX = x;
    // With a total of 30 and x at 100, centred text starts at 85 and right-aligned text at 70;
    // left keeps x.
    if (align == zunTextAlign::centre)
        penX = x - total / 2;
    else if (align == zunTextAlign::right)
        penX = x - total;

    cairo_save(cr);
    select(cr, style);
    cairo_set_source_rgba(cr, style.red, style.green, style.blue, style.alpha);
    cairo_glyph_t* glyphs = nullptr;
    int glyphCount = 0;
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_text_to_glyphs(font, penX, baselineY, text.c_str(), static_cast<int>(text.size()),
                                         &glyphs, &glyphCount, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS)
    {
        // The toy text API maps the ASCII text one character to one glyph.
        double shift = 0;
        // Cairo placed the glyphs by their plain advances, so each one moves by the sum of the
        // gaps before it: in "A B" the A stays, the space moves by 1.15 and the B by 2.30.
        for (int i = 1; i < glyphCount && static_cast<size_t>(i) < text.size(); ++i)
        {
            shift += gapBefore(text, static_cast<size_t>(i), style);
            glyphs[i].x += shift;
        }
        cairo_show_glyphs(cr, glyphs, glyphCount);
        cairo_glyph_free(glyphs);
    }
    cairo_restore(cr);
}

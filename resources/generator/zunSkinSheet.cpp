/*
 * Assembles a preview of the whole window from the finished skin images, with a font sample below
 * it when the glyph files can be read. The constructor does all the work: it loads the font first,
 * because that decides the sheet's height, then copies the background, lays one frame of each
 * control over it and draws the glyph rows last. The result stays in the sheet member.
 */
#include "zunSkinSheet.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Extra height for both font samples, which start 8 and 24 pixels below the window.
constexpr int fontBandHeight = 74;
constexpr size_t mapHeaderBytes = 20;
constexpr size_t recordBytes = 16;

struct Glyph
{
    int srcX, srcY, width, height, advance;
};

// Reads a little-endian value: bytes 34 12 (hex) give 0x1234. There is no range check, so the
// caller must make sure that at + 1 lies inside the data.
uint16_t readU16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

/// The glyph records of a LETTRONA map, in map order; empty if the map is unreadable.
std::vector<Glyph> readGlyphs(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    std::vector<Glyph> glyphs;
    // A file that cannot be opened yields no bytes and leaves here too.
    if (bytes.size() < mapHeaderBytes) return glyphs;
    const size_t count = readU16(bytes, 10);
    // The second condition stops at the last complete record, whatever count the header states.
    // With 60 bytes, two records fit (20 + 32 = 52) and a third would need 68.
    for (size_t i = 0; i < count && mapHeaderBytes + (i + 1) * recordBytes <= bytes.size(); ++i)
    {
        const size_t at = mapHeaderBytes + i * recordBytes;
        glyphs.push_back({readU16(bytes, at + 4), readU16(bytes, at + 6), readU16(bytes, at + 8),
                          readU16(bytes, at + 10), readU16(bytes, at + 14)});
    }
    return glyphs;
}

/// Draws the glyphs in a row from (x, y) at `zoom` (nearest neighbour), wrapping at `right`.
void drawGlyphs(cairo_t* cr, cairo_surface_t* glyphImage, const std::vector<Glyph>& glyphs, double x,
                double y, double zoom, double right, double lineStep)
{
    double penX = x;
    for (const Glyph& glyph : glyphs)
    {
        // Tested before drawing, so a glyph whose advance would cross the right limit starts the
        // next line instead.
        if (penX + glyph.advance * zoom > right)
        {
            penX = x;
            y += lineStep;
        }
        cairo_save(cr);
        // The image holds other glyphs beside this one; the clip lets just its own rectangle
        // through.
        cairo_rectangle(cr, penX, y, glyph.width * zoom, glyph.height * zoom);
        cairo_clip(cr);
        cairo_translate(cr, penX, y);
        cairo_scale(cr, zoom, zoom);
        cairo_set_source_surface(cr, glyphImage, -glyph.srcX, -glyph.srcY);
        // The filter belongs to the pattern that the previous call creates, so it must be set
        // after the source and again for each glyph.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        penX += glyph.advance * zoom;
    }
}
} // namespace

zunSkinSheet::zunSkinSheet(const zunSkinImages& images, const std::string& glyphImagePath,
                           const std::string& glyphMapPath)
{
    const zunSkinRect& window = zunSkinLayout::window;
    cairo_surface_t* glyphImage = cairo_image_surface_create_from_png(glyphImagePath.c_str());
    const std::vector<Glyph> glyphs = readGlyphs(glyphMapPath);
    // On failure cairo returns a surface in an error state rather than null, so the status is what
    // tells whether the image loaded.
    withFont = cairo_surface_status(glyphImage) == CAIRO_STATUS_SUCCESS && !glyphs.empty();

    // 335 without the font samples, 409 with them.
    const int height = static_cast<int>(window.h) + (withFont ? fontBandHeight : 0);
    sheet =
        std::make_unique<zunSkinCanvas>(static_cast<int>(window.w), height, 1, zunSkinCanvas::Kind::opaque);
    cairo_t* cr = sheet->context();
    cairo_set_source_rgb(cr, 0.03, 0.03, 0.035);
    cairo_paint(cr);
    sheet->copyFrom(images.background(), 0, 0, 0, 0, window.w, window.h);

    // Frames count from 0, so 16 is the middle of 33. At 55 pixels a frame, the copy starts at y =
    // 880 in the strip.
    constexpr int knobFrame = 16;
    for (const zunSkinPlace& knob : zunSkinLayout::bitmapKnobs)
        sheet->copyFrom(*images.knobStrip(knob), 0, knobFrame * knob.rect.h, knob.rect.x, knob.rect.y,
                        knob.rect.w, knob.rect.h);
    for (const zunSkinPlace& lamp : zunSkinLayout::bandLamps)
        sheet->copyFrom(*images.bandLamp(lamp), 0, lamp.rect.h, lamp.rect.x, lamp.rect.y, lamp.rect.w,
                        lamp.rect.h);
    const zunSkinRect& mode = zunSkinLayout::modeSwitch.rect;
    sheet->copyFrom(*images.modeSwitch(), 0, 0, mode.x, mode.y, mode.w, mode.h);

    // The selectors are alpha-blended over the glass, as the editor draws them.
    const auto selector = images.selector();
    // One different name per band: FUZZ, CLIP and DEGRADE, which shows both columns lit.
    constexpr std::array<int, 3> shownPositions{1, 4, 6};
    for (size_t band = 0; band < zunSkinLayout::screens.size(); ++band)
    {
        const zunSkinRect& rect = zunSkinLayout::screens[band].selector;
        cairo_save(cr);
        cairo_rectangle(cr, rect.x, rect.y, rect.w, rect.h);
        cairo_clip(cr);
        // Shifts the strip up so that the wanted frame lands on the rectangle, by 4 x 33 = 132
        // pixels for position 4. The clip hides the frames above and below.
        cairo_set_source_surface(cr, selector->surface(), rect.x, rect.y - shownPositions[band] * rect.h);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    if (withFont)
    {
        drawGlyphs(cr, glyphImage, glyphs, 12, window.h + 8, 1, window.w - 12, 10);
        drawGlyphs(cr, glyphImage, glyphs, 12, window.h + 24, 2, window.w - 12, 22);
    }
    // Needed on both paths, since a surface object is returned even when loading fails.
    cairo_surface_destroy(glyphImage);
}

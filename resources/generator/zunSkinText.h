#pragma once
// The skin's lettering: DejaVu Sans Condensed (book and bold) loaded straight from its files through
// FreeType, so the glyphs do not depend on the machine's font configuration, and drawn with Cairo's
// text API with fixed hinting options. Sizes are logical pixels (the em size); letter spacing adds
// `trackingPx` between characters.
#include <cairo.h>
#include <string>

struct FT_LibraryRec_;

enum class zunTextAlign
{
    left,
    centre,
    right
};

struct zunTextStyle
{
    double sizePx;
    bool bold;
    double trackingPx;
    double red, green, blue, alpha;
    double widthScale = 1.0; ///< horizontal squeeze (1 = the face's own width)
    double wordGapPx = 0.0;  ///< extra room at a space, so that spaced capitals still read as words
};

class zunSkinText
{
public:
    /// Loads the faces from `fontDir`; `ok()` tells whether both were found. The object must outlive every
    /// Cairo context that drew text with it: its destructor resets Cairo's static caches.
    explicit zunSkinText(const std::string& fontDir);
    ~zunSkinText();
    zunSkinText(const zunSkinText&) = delete;
    zunSkinText& operator=(const zunSkinText&) = delete;

    bool ok() const { return regular != nullptr && bold != nullptr; }

    /// Draws `text` with its baseline at `baselineY`, anchored at `x` by `align`.
    void draw(cairo_t* cr, const std::string& text, double x, double baselineY, zunTextAlign align,
              const zunTextStyle& style) const;

    /// Width in logical pixels that `draw` gives `text`.
    double width(cairo_t* cr, const std::string& text, const zunTextStyle& style) const;

private:
    void select(cairo_t* cr, const zunTextStyle& style) const;

    FT_LibraryRec_* library = nullptr;
    cairo_font_face_t* regular = nullptr;
    cairo_font_face_t* bold = nullptr;
};

namespace zunSkinStyles
{
/// Control names beside their controls.
inline constexpr zunTextStyle name{7.5, true, 0.55, 0.80, 0.80, 0.80, 1.0, 1.0, 1.2};
/// Section captions, spaced small capitals.
inline constexpr zunTextStyle caption{7.0, true, 1.6, 0.55, 0.56, 0.58, 1.0, 1.0, 2.5};
} // namespace zunSkinStyles

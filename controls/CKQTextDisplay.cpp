/*
 * Draws text from a bitmap font, one glyph image at a time. draw gets the first pen position from
 * penStart according to the alignment, then copies each shown character's rectangle out of the
 * font bitmap and moves the pen by its advance. setAlpha chooses between plain and blended drawing
 * through the base's transparency flag. Copies share the font, each holding its own reference.
 */
#include "controls/CKQTextDisplay.h"

#include <cstring>

CKQTextDisplay::CKQTextDisplay(const CRect& size, CLettronaResource* textFont)
    : CCharacterDisplay(size, kAlignLeft), font(textFont)
{
    if (font) font->remember();
}

CKQTextDisplay::CKQTextDisplay(const CKQTextDisplay& other)
    : CCharacterDisplay(other), font(other.font), alpha(other.alpha)
{
    if (font) font->remember();
}

CKQTextDisplay::~CKQTextDisplay()
{
    if (font) font->forget();
}

void CKQTextDisplay::setAlpha(uint8_t newAlpha)
{
    const bool transparent = newAlpha < kOpaque;
    // The alpha value counts only while transparent, so setting kOpaque on a display already
    // opaque causes no redraw.
    const bool changed = transparent != getTransparency() || (transparent && newAlpha != alpha);
    alpha = newAlpha;
    setTransparency(transparent);
    if (changed) setDirty();
}

// The font is read unchecked for centred and right-aligned text, so one must be set; draw makes
// sure of that first.
int32_t CKQTextDisplay::penStart(size_t count) const
{
    const CRect& size = getViewSize();
    const int16_t alignment = getAlignment();
    if (alignment != kAlignCentre && alignment != kAlignRight) return size.left;
    // A 16-bit sum, as the font's metrics are 16-bit.
    int16_t sum = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const CLettronaGlyph glyph = font->getGlyph(static_cast<uint8_t>(getText()[i]));
        // Three glyphs of advance 8 and offset 1 sum to 21. In a view from 0 to 100 the text then
        // starts at 79 when right-aligned and at 50 - 10 = 40 when centred.
        sum = static_cast<int16_t>(sum + (glyph.advance - glyph.xOffset));
    }
    if (alignment == kAlignRight) return size.right - sum;
    return (size.left + size.right) / 2 - sum / 2;
}

void CKQTextDisplay::draw(CDrawContext& context)
{
    // Cleared before the early return, so a display without a font image does not stay dirty.
    setDirty(false);
    CBitmap* image = font ? font->getBitmap() : nullptr;
    if (!image) return;
    const size_t count = shownLength();
    const int32_t top = getViewSize().top;
    int32_t x = penStart(count);
    for (size_t i = 0; i < count; ++i)
    {
        const CLettronaGlyph glyph = font->getGlyph(static_cast<uint8_t>(getText()[i]));
        // The offset shifts the image left of the pen: pen 20 and offset 2 put it at 18.
        const int32_t left = x - glyph.xOffset;
        const CRect dest(left, top, left + glyph.width, top + glyph.height);
        const CPoint source{glyph.srcX, glyph.srcY};
        // A glyph with no area draws nothing but still moves the pen.
        if (!dest.isEmpty())
        {
            if (getTransparency())
                image->drawAlphaBlend(context, dest, source, alpha);
            else
                image->draw(context, dest, source);
        }
        x += glyph.advance;
    }
}

bool CKQTextDisplay::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CKQTextDisplay") == 0 || CCharacterDisplay::isTypeOf(type);
}

CView* CKQTextDisplay::newCopy() const
{
    return new CKQTextDisplay(*this);
}

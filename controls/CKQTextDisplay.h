#pragma once
// A line of text in the bitmap font, drawn glyph by glyph from the font's glyph image in the image's
// own colours, left-aligned unless set otherwise. With transparency on (an alpha below 255) the glyphs'
// opacity is scaled by the alpha. Glyphs are not clipped to the view. GUI thread only.

#include "controls/CCharacterDisplay.h"
#include "controls/CLettronaResource.h"

class CKQTextDisplay : public CCharacterDisplay
{
public:
    static constexpr uint8_t kOpaque = 255;

    // Takes a reference on font (null: a display that draws nothing) and gives it back when destroyed.
    CKQTextDisplay(const CRect& size, CLettronaResource* font);
    // A copy shares the font and takes a reference of its own.
    CKQTextDisplay(const CKQTextDisplay& other);
    ~CKQTextDisplay() override;

    // Marks the view not dirty and draws the first getTextLength() characters of the text.
    void draw(CDrawContext& context) override;

    // Below 255: transparency on, glyphs drawn with this alpha; 255: transparency off (plain drawing).
    // Marks dirty when the look changes.
    virtual void setAlpha(uint8_t alpha);
    uint8_t getAlpha() const { return alpha; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

private:
    // Left pen position in logical pixels for the first count characters.
    int32_t penStart(size_t count) const;

    CLettronaResource* font;
    uint8_t alpha = kOpaque;
};

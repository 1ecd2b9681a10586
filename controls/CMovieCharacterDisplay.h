#pragma once
// A line of text drawn as fixed cells of a vertical strip image: the cell of character code c is the
// strip's cell c - 32, the strip's width wide and cellHeight high, and cell 0 (the space) is the blank
// cell. The text is aligned within a field of getTextLength() cells starting at the view's left edge;
// with fill blanks on, the field's other cells show the blank cell. GUI thread only.

#include "controls/CBitmap.h"
#include "controls/CCharacterDisplay.h"

class CMovieCharacterDisplay : public CCharacterDisplay
{
public:
    static constexpr int32_t kFirstCode = 32;

    // Takes a reference on strip (null: a display that draws nothing); cellHeight in pixels.
    CMovieCharacterDisplay(const CRect& size, CBitmap* strip, int32_t cellHeight);
    // A copy shares the strip and takes a reference of its own.
    CMovieCharacterDisplay(const CMovieCharacterDisplay& other);
    ~CMovieCharacterDisplay() override;

    // Marks the view not dirty and draws the field's cells.
    void draw(CDrawContext& context) override;

    int32_t getCellWidth() const { return strip ? strip->getWidth() : 0; }
    int32_t getCellHeight() const { return cellHeight; }
    // Whole cells in the strip.
    int32_t getCellCount() const;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

private:
    // The character's cell; the blank cell for a character the strip has none for.
    int32_t cellOf(uint8_t character) const;
    // The field position of the text's first character.
    int32_t firstTextCell() const;

    CBitmap* strip;
    int32_t cellHeight;
};

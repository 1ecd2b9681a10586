/*
 * Draws text by copying one fixed-size cell of a strip image for each position of the field. draw
 * works out where the text begins from the alignment, then walks the field and picks a cell
 * through cellOf. The strip is shared by reference count: both constructors take a reference and
 * the destructor gives it back.
 */
#include "controls/CMovieCharacterDisplay.h"

#include <cstring>

namespace
{
constexpr int32_t kBlankCell = 0;
}

CMovieCharacterDisplay::CMovieCharacterDisplay(const CRect& size, CBitmap* stripImage, int32_t cellPixels)
    : CCharacterDisplay(size), strip(stripImage), cellHeight(cellPixels)
{
    if (strip) strip->remember();
}

CMovieCharacterDisplay::CMovieCharacterDisplay(const CMovieCharacterDisplay& other)
    : CCharacterDisplay(other), strip(other.strip), cellHeight(other.cellHeight)
{
    if (strip) strip->remember();
}

CMovieCharacterDisplay::~CMovieCharacterDisplay()
{
    if (strip) strip->forget();
}

int32_t CMovieCharacterDisplay::getCellCount() const
{
    // A strip 100 high with cells of 16 has 6 cells; the remaining 4 rows are ignored. The result
    // is 0 without a strip or with a height of 0 or less, which also avoids dividing by zero.
    return strip && cellHeight > 0 ? strip->getHeight() / cellHeight : 0;
}

int32_t CMovieCharacterDisplay::cellOf(uint8_t character) const
{
    // Code 65 gives cell 33, while code 10 gives -22 and so the blank cell.
    const int32_t cell = int32_t{character} - kFirstCode;
    return cell >= 0 && cell < getCellCount() ? cell : kBlankCell;
}

int32_t CMovieCharacterDisplay::firstTextCell() const
{
    // With 9 positions and 4 characters, 5 are spare: centred text starts at 5 / 2 = 2, leaving
    // the odd cell on the right, and right-aligned text starts at 5.
    const int32_t spare = getTextLength() - static_cast<int32_t>(shownLength());
    switch (getAlignment())
    {
    case kAlignCentre:
        return spare / 2;
    case kAlignRight:
        return spare;
    default:
        return 0;
    }
}

void CMovieCharacterDisplay::draw(CDrawContext& context)
{
    setDirty(false);
    // This also covers a null strip, so the loop below can use strip without a test.
    if (getCellCount() == 0) return;
    const CRect& size = getViewSize();
    const int32_t cellWidth = getCellWidth();
    const int32_t first = firstTextCell();
    const int32_t last = first + static_cast<int32_t>(shownLength());
    for (int32_t position = 0; position < getTextLength(); ++position)
    {
        const bool inText = position >= first && position < last;
        if (!inText && !getFillBlanks()) continue;
        // inText guarantees that position - first is an index within the shown text.
        const int32_t cell = inText ? cellOf(static_cast<uint8_t>(getText()[position - first])) : kBlankCell;
        const int32_t left = size.left + position * cellWidth;
        const CRect dest(left, size.top, left + cellWidth, size.top + cellHeight);
        const CPoint source{0, cell * cellHeight};
        if (getTransparency())
            strip->drawTransparent(context, dest, source);
        else
            strip->draw(context, dest, source);
    }
}

bool CMovieCharacterDisplay::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CMovieCharacterDisplay") == 0 || CCharacterDisplay::isTypeOf(type);
}

CView* CMovieCharacterDisplay::newCopy() const
{
    return new CMovieCharacterDisplay(*this);
}

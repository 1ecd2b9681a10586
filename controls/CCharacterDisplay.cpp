/*
 * Stores the text that subclasses draw and the number of positions shown. setText changes both,
 * while setTextAt and clearText leave textLength alone. shownLength takes the smaller of the two,
 * so after setText with 3 characters, text added at position 3 is stored but not shown.
 */
#include "controls/CCharacterDisplay.h"

#include <algorithm>
#include <cstring>

CCharacterDisplay::CCharacterDisplay(const CRect& size) : CView(size) {}

CCharacterDisplay::CCharacterDisplay(const CRect& size, int16_t initialAlignment)
    : CView(size), alignment(initialAlignment)
{
}

void CCharacterDisplay::setText(const char* newText)
{
    // Forwards to the virtual string version, so overriding that one serves both.
    setText(std::string(newText));
}

void CCharacterDisplay::setText(const std::string& newText)
{
    if (newText != text)
    {
        text = newText;
        setDirty();
    }
    textLength = static_cast<uint16_t>(newText.size());
}

void CCharacterDisplay::setTextAt(const char* newText, int16_t position)
{
    setTextAt(std::string(newText), position);
}

void CCharacterDisplay::setTextAt(const std::string& newText, int16_t position)
{
    if (position < 0) return;
    const size_t start = static_cast<size_t>(position);
    // "XY" at position 4 of "AB" first pads the text to six characters, giving "AB  XY"; without
    // this, replace would throw for a start beyond the end.
    if (text.size() < start + newText.size()) text.resize(start + newText.size(), ' ');
    text.replace(start, newText.size(), newText);
    setDirty();
}

void CCharacterDisplay::clearText()
{
    text.clear();
    setDirty();
}

void CCharacterDisplay::setAlignment(int16_t newAlignment)
{
    if (newAlignment == alignment) return;
    alignment = newAlignment;
    setDirty();
}

size_t CCharacterDisplay::shownLength() const
{
    return std::min<size_t>(text.size(), textLength);
}

bool CCharacterDisplay::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CCharacterDisplay") == 0 || CView::isTypeOf(type);
}

#pragma once
// A view that shows a line of text: the text, the number of character positions shown (textLength) and
// the alignment; subclasses draw the characters. Setters mark the view dirty where the text or its
// placement changes, so the frame redraws it. GUI thread only.

#include "controls/CView.h"

#include <cstdint>
#include <string>

class CCharacterDisplay : public CView
{
public:
    static constexpr int16_t kAlignLeft = 0;
    static constexpr int16_t kAlignCentre = 1;
    static constexpr int16_t kAlignRight = 2;

    // Empty text, textLength 0, centred, blank cells filled.
    explicit CCharacterDisplay(const CRect& size);

    void draw(CDrawContext& context) override = 0;

    // Stores the text and marks the view dirty when it differs from the stored one; sets textLength to
    // its length in every case. text is a C string (not null).
    virtual void setText(const char* text);
    virtual void setText(const std::string& text);
    // Overwrites the stored text from position on with text, lengthening it (with spaces up to position)
    // where it is too short; marks dirty; textLength is unchanged. A negative position changes nothing.
    virtual void setTextAt(const char* text, int16_t position);
    virtual void setTextAt(const std::string& text, int16_t position);
    // Empties the stored text and marks dirty; textLength is unchanged.
    virtual void clearText();
    // kAlignLeft, kAlignCentre or kAlignRight; marks dirty when it changes.
    virtual void setAlignment(int16_t alignment);
    // Whether blank cells fill the positions beyond the text (for strip drawing); no redraw.
    virtual void setFillBlanks(bool fill) { fillBlanks = fill; }
    virtual uint16_t getTextLength() const { return textLength; }

    const std::string& getText() const { return text; }
    int16_t getAlignment() const { return alignment; }
    bool getFillBlanks() const { return fillBlanks; }

    bool isTypeOf(const char* type) const override;

protected:
    // The same with another initial alignment.
    CCharacterDisplay(const CRect& size, int16_t initialAlignment);

    // The number of characters to draw: the stored text's length, at most textLength.
    size_t shownLength() const;

private:
    uint16_t textLength = 0;
    std::string text;
    bool fillBlanks = true;
    int16_t alignment = kAlignCentre;
};

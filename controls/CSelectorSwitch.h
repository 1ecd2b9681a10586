#pragma once
// A grid selector of eight positions in two columns of four rows, drawn from a vertical strip of one
// frame per position (frame k shows position k selected). Positions run down the left column, then down
// the right; position k has the value k / 7. A left press or drag selects the cell under the pointer.
// GUI thread only.

#include "controls/CControl.h"
#include "controls/zunSelectorGesture.h"

class CSelectorSwitch : public CControl
{
public:
    /// Takes a reference on strip (positions frames of frame height = strip height / positions); the
    /// default value is 0. offset is kept but not used when drawing.
    CSelectorSwitch(int32_t tag, CControlListener* listener, CPoint offset, const CRect& size,
                    CBitmap* strip);
    CSelectorSwitch(const CSelectorSwitch& other);

    void draw(CDrawContext& context) override;
    /// Left button: opens an edit and selects the cell; other buttons are not handled.
    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;
    /// Closes the edit.
    CMouseResult onMouseUp(CPoint where, CButtonState buttons) override;
    /// Selects the cell under the pointer while the left button is held.
    CMouseResult onMouseMoved(CPoint where, CButtonState buttons) override;
    // Closes the edit of a gesture whose release will not come.
    void onMouseCaptureLost() override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

    const zunSelectorGesture::Grid& getGrid() const { return gesture.getGrid(); }
    int32_t getFrameHeight() const { return frameHeight; }
    CPoint getOffset() const { return offset; }
    /// The position the value shows: the nearest whole multiple of 1 / (positions - 1).
    int32_t getPosition() const { return gesture.positionOfValue(value); }

private:
    static zunSelectorGesture::Grid gridFor(const CBitmap* strip);

    CPoint offset;
    int32_t frameHeight;
    zunSelectorGesture gesture;
};

#pragma once
// The editor's frame type: keeps an index of its controls by tag, outlines one of them (the MIDI learn
// highlight) with a one-pixel rectangle on the control's outermost pixels, and makes every knob drag
// linearly whatever knob mode the host sets. GUI thread only.

#include "controls/CControl.h"
#include "controls/CFrame.h"

#include <cstdint>
#include <map>

class CHighlightFrame : public CFrame
{
public:
    explicit CHighlightFrame(const CRect& size);
    // The controls themselves are released by the frame.
    ~CHighlightFrame() override;

    /// The frame as the toolkit draws it, then the highlight outline over it.
    void drawRect(CDrawContext& context, const CRect& update) override;
    void addView(CView* view) override;
    /// Also forgets the view in the index and the highlight, so neither points at a released control.
    bool removeView(CView* view, bool release = true) override;
    /// Always kLinearMode.
    int32_t getKnobMode() const override;

    /// Adds control (null: nothing) and indexes it under its tag; a later control of the same tag
    /// replaces the entry.
    virtual void addControl(CControl* control);
    virtual void setHighlightedControl(CControl* control);
    virtual CControl* getHighlightedControl() const;
    virtual void setHighlightColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    CColor getHighlightColour() const { return highlightColour; }
    /// on: outlines the control of tag (none if the tag has no control); off: removes the outline (tag
    /// unused). The areas of the old and the new control are redrawn on the next redraw.
    virtual void highlightControl(int32_t tag, bool on);
    /// The control added under tag, or null.
    virtual CControl* getControl(int32_t tag) const;

    /// The stroke rectangle of the outline around control: its outermost pixels.
    static CRect outlineRect(const CControl& control);

private:
    CControl* highlighted = nullptr;
    CColor highlightColour{255, 255, 255, 255};
    std::map<int32_t, CControl*> controlIndex;
};

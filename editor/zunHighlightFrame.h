#pragma once
// The editor's frame: the highlight frame of its controls, passing the start and end of every user
// gesture on them to the editor, which tells the host, and the zoom menu's right press. GUI thread only.

#include "controls/CHighlightFrame.h"

class zunEditor;

class zunHighlightFrame final : public CHighlightFrame
{
public:
    /// editor outlives the frame.
    zunHighlightFrame(const CRect& size, zunEditor& editor);
    /// Ends a gesture still in progress (the host closes the editor while the button is held), so the
    /// host gets its end-edit: the base frame's destructor would end it where edits reach nobody.
    ~zunHighlightFrame() override;

    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;
    /// A right press in the logo area opens the editor's zoom menu; every other press as the frame does.
    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;

private:
    zunEditor& editor;
};

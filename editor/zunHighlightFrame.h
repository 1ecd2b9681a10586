#pragma once
// The editor's frame: the highlight frame of its controls, passing the start and end of every user
// gesture on them to the editor, which tells the host. GUI thread only.

#include "controls/CHighlightFrame.h"

class zunEditor;

class zunHighlightFrame final : public CHighlightFrame
{
public:
    /// editor outlives the frame.
    zunHighlightFrame(const CRect& size, zunEditor& editor);

    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;

private:
    zunEditor& editor;
};

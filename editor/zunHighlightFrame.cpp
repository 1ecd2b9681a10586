/*
 * Passes the frame's gesture callbacks and mouse presses on to the editor, and drops the mouse
 * capture while its own endEdit can still be reached.
 */
#include "editor/zunHighlightFrame.h"

#include "editor/zunEditor.h"

zunHighlightFrame::zunHighlightFrame(const CRect& size, zunEditor& owner)
    : CHighlightFrame(size), editor(owner)
{
}

zunHighlightFrame::~zunHighlightFrame()
{
    releaseMouseCapture();
}

void zunHighlightFrame::beginEdit(int32_t tag)
{
    editor.beginEdit(tag);
}

void zunHighlightFrame::endEdit(int32_t tag)
{
    editor.endEdit(tag);
}

CMouseResult zunHighlightFrame::onMouseDown(CPoint where, CButtonState buttons)
{
    // An open modal view gets every press, right presses included.
    if (!getModalView() && editor.openZoomMenu(where, buttons)) return CMouseResult::handledWithoutCapture;
    return CHighlightFrame::onMouseDown(where, buttons);
}

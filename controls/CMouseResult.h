#pragma once
// What a view's mouse handler answers: not handled (the event goes on to the views beneath), handled
// with the view wanting the moves and the release that follow (it captures the mouse), or handled
// without wanting them.

enum class CMouseResult
{
    notHandled,
    handled,
    handledWithoutCapture,
};

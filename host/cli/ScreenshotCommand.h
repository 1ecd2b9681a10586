#pragma once
// `ferrovox screenshot OUT.png`: the editor as the window shows it, drawn off-screen by the same editor
// code (no X server needed), after the chosen program and settings and a short render of the demo signal
// that sets the meters; optionally with a control outlined as MIDI learn outlines it.

#include <string>
#include <vector>

class ScreenshotCommand final
{
public:
    /// Runs the command; returns the exit status.
    static int run(const std::vector<std::string>& arguments);
};

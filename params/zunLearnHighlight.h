#pragma once
// What MIDI learn asks of the editor: outline the control being learned, and remove the outline when
// learning ends or moves on. The editor implements it and answers only while its window is open.
// Calls come from a non-audio thread that need not be the GUI thread (the editor's click, or the
// instance's learn worker when a controller completes a learn): an implementation records the request
// and applies it on the GUI thread, for example at its next idle. Calls arrive while zunMidiAssignments
// holds its edit lock, so an implementation must not call learnToggle, commitLearned or assignments.

#include <cstdint>

class zunLearnHighlight
{
public:
    /// Outlines (on) or stops outlining (off) the control whose tag is the parameter index.
    virtual void highlightLearnControl(int32_t parameterIndex, bool on) noexcept = 0;

protected:
    ~zunLearnHighlight() = default;
};

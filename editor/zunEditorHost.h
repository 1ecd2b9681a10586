#pragma once
// What the editor asks of the plug-in beyond the effect base's parameter entries: the host's edit
// gestures, MIDI learn and the band meter levels. The plug-in object implements it. Editor (GUI) thread.

#include <cstdint>

/// The three band levels for the meters, linear (not yet limited to 1).
struct zunBandLevels
{
    float low = 0.0f;
    float mid = 0.0f;
    float high = 0.0f;
};

class zunEditorHost
{
public:
    /// A user gesture on the control of parameter index begins or ends (audioMasterBeginEdit/EndEdit).
    virtual void editorBeginEdit(int32_t index) noexcept = 0;
    virtual void editorEndEdit(int32_t index) noexcept = 0;
    /// The Shift + Control click on the control whose tag is index.
    virtual void editorLearnToggle(int32_t index) noexcept = 0;
    virtual zunBandLevels editorBandLevels() const noexcept = 0;
    /// The engine type id 0..7 of the band whose type parameter is typeIndex (12, 16 or 20).
    virtual int editorEngineType(int32_t typeIndex) const noexcept = 0;
    /// The open editor's window is now widthPixels x heightPixels (audioMasterSizeWindow); true when the
    /// host resized its window. A host that cannot resize ignores it.
    virtual bool editorSizeWindow(int32_t widthPixels, int32_t heightPixels) noexcept
    {
        (void)widthPixels;
        (void)heightPixels;
        return false;
    }

protected:
    ~zunEditorHost() = default;
};

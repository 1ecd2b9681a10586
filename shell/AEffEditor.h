#pragma once
// Base of an effect's editor: the window the host embeds, opened into the host's parent window (an X11
// window id on Linux) and driven by the host's idle calls. The plug-in owns its editor for its whole
// life; opening and closing only create and destroy the window. Main/GUI thread, except setParameter.

#include "shell/vstInterface.h"

class AudioEffect;

class AEffEditor
{
public:
    explicit AEffEditor(AudioEffect* effect) noexcept : effect(effect) {}
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;
    virtual ~AEffEditor() = default;

    /// Points *rect at the editor's size in pixels; false when there is none.
    virtual bool getRect(ERect** rect) noexcept
    {
        (void)rect;
        return false;
    }
    /// Opens the window inside the host's parent window; true when it is open.
    virtual bool open(void* parentWindow) noexcept
    {
        systemWindow = parentWindow;
        return false;
    }
    virtual void close() noexcept { systemWindow = nullptr; }
    /// Handles pending window events and repaints; called from the host's idle.
    virtual void idle() noexcept {}
    /// A parameter changed (index may lie outside the parameter range); any thread.
    virtual void setParameter(int index, float value) noexcept
    {
        (void)index;
        (void)value;
    }

    bool isOpen() const noexcept { return systemWindow != nullptr; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};

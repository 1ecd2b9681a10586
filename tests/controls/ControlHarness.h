#pragma once
// Test support for the skinned controls: an off-screen canvas to draw into and read pixels from, and a
// highlight frame whose edits and listener calls land in one ordered log ("begin 9", "value 9 0.5000",
// "end 9"), so tests compare whole notification sequences.

#include "controls/CCairoDrawBackend.h"
#include "controls/CControl.h"
#include "controls/CControlListener.h"
#include "controls/CDrawContext.h"
#include "controls/CHighlightFrame.h"
#include "controls/CPixelImage.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct ControlCanvas
{
    explicit ControlCanvas(int32_t width, int32_t height, CColor background = {0, 0, 0, 0})
        : image(width, height)
    {
        image.fill(background);
        auto owned = std::make_unique<CCairoDrawBackend>(image, 1);
        backend = owned.get();
        context = std::make_unique<CDrawContext>(std::move(owned));
    }

    CColor at(int32_t x, int32_t y)
    {
        backend->flush();
        return image.colourAt(x, y);
    }

    CPixelImage image;
    CCairoDrawBackend* backend = nullptr;
    std::unique_ptr<CDrawContext> context;
};

using EditLog = std::vector<std::string>;

class LoggingListener : public CControlListener
{
public:
    explicit LoggingListener(EditLog& log) : log(log) {}

    void valueChanged(CControl* control) override
    {
        char text[48];
        std::snprintf(text, sizeof text, "value %d %.4f", static_cast<int>(control->getTag()),
                      static_cast<double>(control->getValue()));
        log.push_back(text);
    }
    int32_t controlModifierClicked(CControl* control, CButtonState buttons) override
    {
        log.push_back("modifier " + std::to_string(control->getTag()) + " " + std::to_string(buttons));
        return swallowModifierClicks ? 1 : 0;
    }

    bool swallowModifierClicks = false;

private:
    EditLog& log;
};

class LoggingFrame : public CHighlightFrame
{
public:
    LoggingFrame(const CRect& size, EditLog& log) : CHighlightFrame(size), log(log) {}

    void beginEdit(int32_t tag) override { log.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { log.push_back("end " + std::to_string(tag)); }

private:
    EditLog& log;
};

/// A frame of the editor's size with a logging listener; owns the frame, which owns the controls.
struct ControlBench
{
    ControlBench() : listener(log), frame(new LoggingFrame(CRect(0, 0, 610, 335), log)) {}
    ~ControlBench()
    {
        if (frame) frame->forget();
    }
    ControlBench(const ControlBench&) = delete;
    ControlBench& operator=(const ControlBench&) = delete;

    /// The logged notifications since the last take, which clears them.
    EditLog take()
    {
        EditLog taken;
        taken.swap(log);
        return taken;
    }

    EditLog log;
    LoggingListener listener;
    LoggingFrame* frame;
};

inline std::string valueEntry(int tag, float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "value %d %.4f", tag, static_cast<double>(value));
    return text;
}

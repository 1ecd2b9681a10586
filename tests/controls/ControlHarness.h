#pragma once
// Test support for the skinned controls: a transparent off-screen canvas to draw into, bitmap strips,
// and a highlight frame whose edits and listener calls land in one ordered log ("begin 9",
// "value 9 0.5000", "end 9"), so tests compare whole notification sequences.

#include "OffscreenCanvas.h"
#include "controls/CBitmap.h"
#include "controls/CControl.h"
#include "controls/CControlListener.h"
#include "controls/CDrawContext.h"
#include "controls/CHighlightFrame.h"
#include "controls/CPixelImage.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

/// A canvas that starts transparent, so a control's own pixels stand out.
struct ControlCanvas : OffscreenCanvas
{
    ControlCanvas(int32_t width, int32_t height) : OffscreenCanvas(width, height, CColor{0, 0, 0, 0}) {}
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

/// A vertical strip of frames, each width x frameHeight and filled with its own colour, as a bitmap
/// with one reference (the caller's).
inline CBitmap* makeFrameStrip(int32_t width, int32_t frameHeight, const std::vector<CColor>& frames)
{
    auto image = std::make_shared<CPixelImage>(width, frameHeight * static_cast<int32_t>(frames.size()));
    for (int32_t y = 0; y < image->height(); ++y)
        for (int32_t x = 0; x < width; ++x)
            image->setPixel(x, y, CPixelImage::premultiplied(frames[static_cast<size_t>(y / frameHeight)]));
    return new CBitmap(std::shared_ptr<const CPixelImage>(image));
}

inline std::string valueEntry(int tag, float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "value %d %.4f", tag, static_cast<double>(value));
    return text;
}

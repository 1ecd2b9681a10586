/*
 * Lets tests see how a view tree routes drawing, mouse and wheel calls. Views given the same
 * ViewLog append to one event list, so the order across views shows up, while each view keeps its
 * own draw count. The listener stores the control pointers it is handed and answers modifier
 * clicks with a value the test sets.
 */
#pragma once
// Test views: a view that fills its rectangle with one colour, answers presses as told, records the
// mouse events it gets and counts its destructions; and a listener that records what it hears.

#include "controls/CControl.h"
#include "controls/CControlListener.h"
#include "controls/CView.h"

#include <functional>
#include <string>
#include <vector>

// Views hold this by reference and write to it even from their destructor, so it must outlive the
// last of them.
struct ViewLog
{
    std::vector<std::string> events;
    int32_t destroyed = 0;
};

class RecordingView : public CView
{
public:
    RecordingView(const CRect& size, CColor colour, ViewLog& log, const char* name,
                  CMouseResult pressResult = CMouseResult::handled)
        : CView(size), colour(colour), log(log), name(name), pressResult(pressResult)
    {
    }
    ~RecordingView() override { ++log.destroyed; }

    void draw(CDrawContext& context) override
    {
        context.setFillColor(colour);
        context.fillRect(getViewSize());
        ++drawCount;
        setDirty(false);
    }
    CMouseResult onMouseDown(CPoint where, CButtonState) override
    {
        record("down", where);
        return pressResult;
    }
    CMouseResult onMouseMoved(CPoint where, CButtonState) override
    {
        record("moved", where);
        // The event is recorded first, so the log holds this move ahead of anything the callback
        // causes. An unset callback is skipped, because calling an empty std::function throws.
        if (onMoved) onMoved(this);
        return CMouseResult::handled;
    }
    CMouseResult onMouseUp(CPoint where, CButtonState) override
    {
        record("up", where);
        return CMouseResult::handled;
    }
    bool onWheel(CPoint where, float, CButtonState) override
    {
        record("wheel", where);
        return true;
    }

    int32_t drawCount = 0;
    std::function<void(RecordingView*)> onMoved;

private:
    void record(const char* what, CPoint where)
    {
        log.events.push_back(name + " " + what + " " + std::to_string(where.x) + "," +
                             std::to_string(where.y));
    }

    CColor colour;
    ViewLog& log;
    std::string name;
    CMouseResult pressResult;
};

class RecordingListener : public CControlListener
{
public:
    void valueChanged(CControl* control) override { changed.push_back(control); }
    int32_t controlModifierClicked(CControl* control, CButtonState buttons) override
    {
        modifierClicks.push_back({control, buttons});
        return modifierAnswer;
    }

    std::vector<CControl*> changed;
    std::vector<std::pair<CControl*, CButtonState>> modifierClicks;
    int32_t modifierAnswer = 0;
};

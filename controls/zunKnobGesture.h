#pragma once
// The knob's gestures as pure logic, apart from drawing: Control-click to the default, linear drag
// (200 pixels for the span, 300 with Shift, re-anchored when buttons or modifiers change), circular drag
// (Alt; 270 degrees of pointer turn for the span, relative to the press) and the wheel. Each call takes
// the knob's value and one event and answers a zunGestureStep. Logical pixels; GUI thread.

#include "controls/zunGestureStep.h"

#include <cstdint>

class zunKnobGesture
{
public:
    /// Pixels of linear drag for the whole value span, and the same with Shift held.
    static constexpr double linearRangePixels = 200.0;
    static constexpr double fineRangePixels = linearRangePixels * 1.5;
    /// Degrees of pointer turn around the centre for the whole value span (the knob's 270-degree scale).
    static constexpr double circularSpanDegrees = 270.0;

    struct Bounds
    {
        float minimum = 0.0f;
        float maximum = 1.0f;
        float defaultValue = 0.5f;
    };

    struct Pointer
    {
        double x = 0.0;
        double y = 0.0;
        std::int32_t buttons = 0;
    };

    zunKnobGesture() noexcept = default;
    explicit zunKnobGesture(Bounds initial) noexcept : bounds(initial) {}

    /// Bounds used by the next gesture (not while a drag is in progress).
    void setBounds(Bounds newBounds) noexcept { bounds = newBounds; }

    /// Mouse-down. Exactly left + Control: the default inside one edit, no drag. Otherwise an edit opens
    /// and a drag starts: linear unless circular is chosen (Alt toggles the knob mode linearMode);
    /// centreX/Y is the knob's centre, used by the circular drag. A press during a drag continues it.
    zunGestureStep mouseDown(float value, Pointer pointer, bool linearMode, double centreX,
                             double centreY) noexcept;
    /// Pointer moved while a drag is in progress; otherwise nothing happens.
    zunGestureStep mouseMoved(float value, Pointer pointer) noexcept;
    /// Ends the drag and its edit; nothing when no drag is in progress.
    zunGestureStep mouseUp() noexcept;
    /// Ends a drag whose events will not come any more (the control leaves its frame).
    zunGestureStep cancel() noexcept { return mouseUp(); }
    /// Wheel of distance notches (+1 per notch up): step per notch, a tenth of it with Shift; one edit
    /// around the change, nothing when the value stays.
    zunGestureStep wheel(float value, float distance, std::int32_t buttons, float step) const noexcept;

    bool isDragging() const noexcept { return mode != Mode::idle; }
    bool isCircular() const noexcept { return mode == Mode::circular; }

private:
    enum class Mode
    {
        idle,
        linear,
        circular
    };

    zunGestureStep moveLinear(float value, Pointer pointer) noexcept;
    zunGestureStep moveCircular(float value, Pointer pointer) noexcept;
    zunGestureStep changeTo(float value, double target) const noexcept;
    double pointerAngleDegrees(Pointer pointer) const noexcept;
    void anchorAt(float value, Pointer pointer) noexcept;

    Bounds bounds;
    Mode mode = Mode::idle;
    std::int32_t anchorButtons = 0;
    double anchorX = 0.0; ///< linear: where the present range was anchored
    double anchorY = 0.0;
    double anchorValue = 0.0; ///< value at the anchor
    double lastX = 0.0;       ///< linear: the pointer at the last event
    double lastY = 0.0;
    double rangePixels = linearRangePixels;
    double centreX = 0.0; ///< circular: the knob's centre
    double centreY = 0.0;
    double lastAngle = 0.0;     ///< circular: pointer angle at the last event, degrees
    double turnedDegrees = 0.0; ///< circular: signed turn since the anchor
    bool hasAngle = false;      ///< circular: lastAngle is known (the pointer was off the centre)
};

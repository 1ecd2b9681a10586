#pragma once
// The large rotary knob of the bitmap strips: a knurled skirt and a machined cap lit from the upper left
// (the light does not turn), and a red pointer that does. It fits a 55 x 55 cell inside the tick ring.
#include <cairo.h>

class zunSkinKnob
{
public:
    /// Pointer angle in degrees clockwise from +x (y down) for value 0..1: 135 (lower left) at 0, through
    /// 270 (straight up) at 0.5, to 405 (lower right) at 1.
    static double pointerDegrees(double value) { return 135.0 + 270.0 * value; }

    /// Draws the knob centred at (centreX, centreY), radius 19.5, with its pointer at `pointerDegrees`.
    static void draw(cairo_t* cr, double centreX, double centreY, double pointerDegrees);
};

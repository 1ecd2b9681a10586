#pragma once
// A round red indicator lamp in a dark bezel: dim red glass when off, glowing when lit. Used for the
// band on/off buttons (lens radius 7.5 in a 30 x 30 cell) and, small, in the mode switch.
#include <cairo.h>

class zunSkinLamp
{
public:
    /// Draws the lamp centred at (centreX, centreY) with lens radius `radius`; the bezel adds
    /// radius / 3, a lit lamp's glow reaches twice the radius.
    static void draw(cairo_t* cr, double centreX, double centreY, double radius, bool lit);
};

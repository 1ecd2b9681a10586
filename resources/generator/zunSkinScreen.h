#pragma once
// One band's engine screen on the background: a bezelled pane of dark glass behind the band's meter,
// type selector, vector knobs and knob labels (all drawn red at run time), with a faint scanline
// texture, the meter's slot and scale, and the two end marks of each vector knob's travel.
#include "zunSkinLayout.h"
#include "zunSkinText.h"

#include <cairo.h>

class zunSkinScreen
{
public:
    /// The glass area of `screen`: its controls with a margin.
    static zunSkinRect glass(const zunSkinLayout::Screen& screen);

    static void draw(cairo_t* cr, const zunSkinText& text, const zunSkinLayout::Screen& screen);
};

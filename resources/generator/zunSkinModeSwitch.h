#pragma once
// The mode switch (PNG 10011, two 40 x 51 frames): a recessed plate with the words "MULTI" and
// "SERIES", each beside a small lamp; frame 0 lights "MULTI", frame 1 "SERIES". Drawn in the frame's
// own coordinates, over the background piece already copied there.
#include "zunSkinText.h"

#include <cairo.h>

class zunSkinModeSwitch
{
public:
    static void draw(cairo_t* cr, const zunSkinText& text, bool seriesLit);
};

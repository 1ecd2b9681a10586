#pragma once
// The engine type selector (PNG 10015, eight 51 x 33 frames, RGBA): the eight engine names in a grid of
// two columns and four rows of 25 x 8 cells, position = row + 4 x column; frame k lights position k
// (bright red on a dim red cell), the others are grey. Outside the cells the image is transparent, so
// the screen's glass shows through.
#include "zunSkinText.h"

#include <cairo.h>

class zunSkinSelector
{
public:
    /// Draws the frame that lights `position` (0..7) at the context's origin.
    static void drawFrame(cairo_t* cr, const zunSkinText& text, int position);
};

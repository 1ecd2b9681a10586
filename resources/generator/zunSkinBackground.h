#pragma once
// The editor's background (PNG 10000, 610 x 335): three iron plates (bands on the left, the engine
// screens in the middle, filter, compressor and levels on the right), tick rings around the large
// knobs, every control's name, the section captions and the wordmark in the logo area.
#include "zunSkinText.h"

#include <cairo.h>

class zunSkinBackground
{
public:
    static void draw(cairo_t* cr, const zunSkinText& text);
};

#pragma once
// The about image (PNG 10016, 204 x 256), shown over the middle column when the logo is clicked: the
// wordmark, what the product is, its version and vendor, and a line saying a click closes it.
#include "zunSkinText.h"

#include <cairo.h>

class zunSkinAbout
{
public:
    static void draw(cairo_t* cr, const zunSkinText& text);
};

#pragma once
// A colour as four bytes: red, green, blue and alpha (255 opaque), not premultiplied.

#include <cstdint>

struct CColor
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    friend bool operator==(const CColor&, const CColor&) = default;
};

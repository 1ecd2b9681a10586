#pragma once
// A position in logical pixels (the editor's 610 x 335 layout), x to the right, y down.

#include <cstdint>

struct CPoint
{
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const CPoint&, const CPoint&) = default;
};

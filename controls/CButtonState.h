#pragma once
// Placeholder for the toolkit's button and modifier bits until its header lands.
#include <cstdint>
enum : std::int32_t
{
    kLButton = 2,
    kMButton = 4,
    kRButton = 8,
    kShift = 16,
    kControl = 32,
    kAlt = 64
};

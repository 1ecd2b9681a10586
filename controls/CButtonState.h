#pragma once
// Mouse buttons and modifier keys held during a mouse event, as bits of one signed 32-bit value.

#include <cstdint>

using CButtonState = int32_t;

enum CButtonBits : CButtonState
{
    kLButton = 2,
    kMButton = 4,
    kRButton = 8,
    kShift = 16,
    kControl = 32,
    kAlt = 64,
};

// The modifier keys among the bits.
constexpr CButtonState kModifierBits = kShift | kControl | kAlt;

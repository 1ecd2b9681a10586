#include "editor/zunZoom.h"

#include "shell/vstInterface.h"

#include <cmath>

namespace
{
constexpr int32_t kScaleIndex = fourCharCode('P', 'r', 'e', 'S');
constexpr int32_t kScaleValue = fourCharCode('A', 'e', 'C', 's');
} // namespace

bool zunZoom::isScaleMessage(int32_t index, intptr_t value) noexcept
{
    return index == kScaleIndex || value == kScaleValue;
}

int zunZoom::fromScaleFactor(float factor) noexcept
{
    if (!std::isfinite(factor) || !(factor > 0.0f)) return kNone;
    // A factor half-way between the zooms rounds up: a window too large beats one too small to read.
    if (factor < 1.5f) return kSmallest;
    return kLargest;
}

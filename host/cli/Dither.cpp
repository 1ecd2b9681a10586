#include "host/cli/Dither.h"

Dither::Dither(int bits) noexcept : enabled(bits > 0) {}

float Dither::uniform() noexcept
{
    // xorshift32: plenty for dither, and the same sequence on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) * (1.0f / 4294967296.0f);
}

float Dither::apply(float steps) noexcept
{
    return enabled ? steps + (uniform() - uniform()) : steps;
}

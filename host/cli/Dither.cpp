#include "host/cli/Dither.h"

#include <cmath>

Dither::Dither(int bits) noexcept : stepSize(bits > 0 ? std::ldexp(1.0f, 1 - bits) : 0.0f) {}

float Dither::uniform() noexcept
{
    // xorshift32: plenty for dither, and the same sequence on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) * (1.0f / 4294967296.0f);
}

float Dither::apply(float sample) noexcept
{
    if (stepSize == 0.0f) return sample;
    return sample + (uniform() - uniform()) * stepSize;
}

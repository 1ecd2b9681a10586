#pragma once
// A fixed-seed pseudo-random sequence for the skin's textures: the same numbers on every machine and
// run, so the generated images are reproducible byte for byte.
#include <cstdint>

class zunSkinNoise
{
public:
    explicit zunSkinNoise(uint32_t seed) : state(seed != 0 ? seed : 1u) {}

    /// Next value in [0, 1).
    double next()
    {
        // xorshift32
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967296.0;
    }

    /// Next value in [low, high).
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    uint32_t state;
};

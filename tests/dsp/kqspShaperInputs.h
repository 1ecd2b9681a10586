#pragma once
// The inputs a shaper's four-lane step is held against its per-sample process with: a few ulps on both
// sides of each breakpoint, for both signs (given at drive 1, where the driven sample is the input), a
// stride through every bit pattern, quiet and signalling not-a-numbers of both signs, and the odd values
// (zeros, the smallest denormal, infinities, huge values).

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

inline std::vector<float> kqspShaperInputs(std::initializer_list<float> breakpoints)
{
    std::vector<float> inputs;
    for (float breakpoint : breakpoints)
        for (float sign : {1.0f, -1.0f})
        {
            float x = sign * breakpoint;
            for (int step = 0; step < 24; ++step)
                x = std::nextafter(x, 0.0f);
            for (int step = 0; step < 48; ++step, x = std::nextafter(x, sign * 2.0f))
                inputs.push_back(x);
        }
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 7919)
        inputs.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    for (std::uint32_t bits : {0x7fc00000u, 0xffc00000u, 0x7fc12345u, 0xffa00001u, 0x7f800001u})
        inputs.push_back(std::bit_cast<float>(bits));
    const float inf = std::numeric_limits<float>::infinity();
    for (float x : {0.0f, -0.0f, 1e-45f, -1e-45f, 1e-38f, inf, -inf, 1e30f, -1e30f})
        inputs.push_back(x);
    return inputs;
}

#pragma once
// Vector constants kept in memory as tables the compiler cannot see (each user defines its table in a
// .cpp): seeing the values, g++ 12 builds each constant from a scalar with two instructions per use,
// where a memory operand costs none. A pair of doubles or four 32-bit words, and their loads.

#include "dsp/simd/kqsp_simd.h"
#include <cstdint>

namespace kqsp_constant_lanes
{
struct alignas(16) Pair
{
    double lane[2];
};
struct alignas(16) Words
{
    int32_t word[4];
};

inline kqsp_simd::f64x2 load(const Pair& pair) noexcept
{
    return kqsp_simd::load2(pair.lane);
}
inline kqsp_simd::i32x4 load(const Words& words) noexcept
{
    return kqsp_simd::loadInt4(words.word);
}

/// The value in both lanes.
constexpr Pair both(double value)
{
    return {{value, value}};
}
} // namespace kqsp_constant_lanes

#pragma once
// Vector constants kept in memory as tables the compiler cannot see (each user defines its table in a
// .cpp): seeing the values, g++ 12 builds each constant from a scalar with two instructions per use,
// where a memory operand costs none. A pair of doubles or four 32-bit words, and their loads.

#include <cstdint>
#include <emmintrin.h>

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

inline __m128d load(const Pair& pair) noexcept
{
    return _mm_load_pd(pair.lane);
}
inline __m128i load(const Words& words) noexcept
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(words.word));
}

/// The value in both lanes.
constexpr Pair both(double value)
{
    return {{value, value}};
}
} // namespace kqsp_constant_lanes

#pragma once
// The frame's input and output limits, which every form of the path applies to every sample the same
// way. For V = float or kqsp_simd::f32x4 (each lane alike). Pure; audio thread.

#include "dsp/simd/kqsp_simd.h"

#include <type_traits>

namespace zunFrameLimits
{
// Input samples beyond this magnitude are limited to it, so that finite input of any size (up to the
// largest float, or an infinity) keeps every filter state finite: the crossovers, band gains and engines
// amplify by well under 1e6, far below the headroom of 1e38.
constexpr float kInputLimit = 1.0e30f;
constexpr float kFullScale = 1.0f;

/// Limits the input magnitude to kInputLimit; a not-a-number passes and is caught at the next tick.
template <typename V> inline V limitInput(V x) noexcept
{
    using namespace kqsp_simd;
    return minimum(fillAs<V>(kInputLimit), maximum(fillAs<V>(-kInputLimit), x));
}

/// Full-scale limit; a not-a-number becomes 0.
template <typename V> inline V limitToFullScale(V y) noexcept
{
    using namespace kqsp_simd;
    // max(-1, y) and min(1, y) keep a not-a-number y, which then fails the comparison with itself. A float
    // takes the result as a choice, which g++ compiles without leaving the floating-point unit.
    const V limited = minimum(fillAs<V>(kFullScale), maximum(fillAs<V>(-kFullScale), y));
    if constexpr (std::is_same_v<V, float>)
        return limited == limited ? limited : 0.0f;
    else
        return bitAnd(limited, equal(limited, limited));
}
} // namespace zunFrameLimits

#pragma once
// The hard limit of a value to lower … upper, written once for a float and for four lanes (one limit
// per lane), so that a block's process and its vector forms give the same bits. Pure; audio thread.

#include "dsp/simd/kqsp_simd.h"

/// a above upper gives upper, a below lower gives lower, any other a (a not-a-number included) itself,
/// for V = float or kqsp_simd::f32x4. Both tests apply in that order, so with lower above upper every a
/// up to upper gives lower. The lower limit is max(lower, a), which keeps a where a is not below lower;
/// the upper one is a choice by mask, so the data never steers a branch.
template <typename V> inline V kqsp_limit(V a, V lower, V upper) noexcept
{
    using namespace kqsp_simd;
    const V above = less(upper, a);
    return bitOr(bitAnd(above, upper), andNot(above, maximum(lower, a)));
}

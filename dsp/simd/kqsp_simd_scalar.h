#pragma once
// The operations of kqsp_simd on a single float or double, lane by lane as the vector forms give them
// (masks are floats with all bits set or none), so that one formula written as a template over the value
// type serves a block's per-sample process (V = float or double) and its vector step (V = f32x4 or
// f64x2). The same on every back end; pure, noexcept, audio thread.

#include <bit>
#include <cstdint>
#include <type_traits>

namespace kqsp_simd
{
namespace detail
{
inline std::uint32_t bitsOf(float x) noexcept
{
    return std::bit_cast<std::uint32_t>(x);
}
inline float floatOf(std::uint32_t bits) noexcept
{
    return std::bit_cast<float>(bits);
}
inline float maskOf(bool holds) noexcept
{
    return floatOf(holds ? ~std::uint32_t{0} : 0u);
}
} // namespace detail

inline float add(float a, float b) noexcept
{
    return a + b;
}
inline float sub(float a, float b) noexcept
{
    return a - b;
}
inline float mul(float a, float b) noexcept
{
    return a * b;
}
inline double add(double a, double b) noexcept
{
    return a + b;
}
inline double sub(double a, double b) noexcept
{
    return a - b;
}
inline double mul(double a, double b) noexcept
{
    return a * b;
}
inline float div(float a, float b) noexcept
{
    return a / b;
}
/// a > b ? a : b, as the vector form: b where either is a not-a-number.
inline float maximum(float a, float b) noexcept
{
    return a > b ? a : b;
}
/// a > b ? a : b, as the vector form: b where either is a not-a-number.
inline double maximum(double a, double b) noexcept
{
    return a > b ? a : b;
}
/// a < b ? a : b, as the vector form: b where either is a not-a-number.
inline float minimum(float a, float b) noexcept
{
    return a < b ? a : b;
}
/// a < b ? a : b, as the vector form: b where either is a not-a-number.
inline double minimum(double a, double b) noexcept
{
    return a < b ? a : b;
}
inline float bitAnd(float a, float b) noexcept
{
    return detail::floatOf(detail::bitsOf(a) & detail::bitsOf(b));
}
inline float bitOr(float a, float b) noexcept
{
    return detail::floatOf(detail::bitsOf(a) | detail::bitsOf(b));
}
inline float bitXor(float a, float b) noexcept
{
    return detail::floatOf(detail::bitsOf(a) ^ detail::bitsOf(b));
}
/// ~a & b.
inline float andNot(float a, float b) noexcept
{
    return detail::floatOf(~detail::bitsOf(a) & detail::bitsOf(b));
}
inline float less(float a, float b) noexcept
{
    return detail::maskOf(a < b);
}
inline float equal(float a, float b) noexcept
{
    return detail::maskOf(a == b);
}

/// x as a value of type V: x itself, or x in every lane.
template <typename V> inline V fillAs(float x) noexcept
{
    if constexpr (std::is_same_v<V, float>)
        return x;
    else
        return fill4(x);
}

/// A constant kept in the four lanes of c, as a value of type V: c itself, or its lane 0.
template <typename V, typename Lanes> inline V constantAs(Lanes c) noexcept
{
    if constexpr (std::is_same_v<V, float>)
        return first(c);
    else
        return c;
}
} // namespace kqsp_simd

#pragma once
// The operations of kqsp_simd on a single float, double or 32-bit integer, lane by lane as the vector
// forms give them (masks are floats with all bits set or none), so that one formula written as a template
// over the value type serves a block's per-sample process (V = float, double or std::int32_t) and its
// vector step (V = f32x4, f64x2 or i32x4). truncateToInt of one float is each back end's, to use its
// conversion. The same on every back end; pure, noexcept, audio thread.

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
inline std::int32_t bitAnd(std::int32_t a, std::int32_t b) noexcept
{
    return a & b;
}
inline std::int32_t bitOr(std::int32_t a, std::int32_t b) noexcept
{
    return a | b;
}
/// The integer as a double (exact), as lowToDouble gives lane 0.
inline double lowToDouble(std::int32_t x) noexcept
{
    return x;
}
/// Rounded to nearest, as toFloat gives lane 0.
inline float toFloat(double x) noexcept
{
    return static_cast<float>(x);
}
inline float less(float a, float b) noexcept
{
    return detail::maskOf(a < b);
}
inline float greater(float a, float b) noexcept
{
    return detail::maskOf(a > b);
}
inline float equal(float a, float b) noexcept
{
    return detail::maskOf(a == b);
}
/// True when the mask is set, as allSet gives for the lanes.
inline bool allSet(float mask) noexcept
{
    return detail::bitsOf(mask) != 0;
}
/// +0 where the mask is set, else x, as zeroWhere gives for the lanes: a choice, which the compiler
/// keeps in the float registers (bit operations on a float go through an integer register).
inline float zeroWhere(float mask, float x) noexcept
{
    return allSet(mask) ? 0.0f : x;
}

/// x as a value of type V: x itself, or x in every lane.
template <typename V> inline V fillAs(float x) noexcept
{
    if constexpr (std::is_same_v<V, float>)
        return x;
    else
        return fill4(x);
}

/// A constant kept in the lanes of c, as a value of type V: c itself, or its lane 0 for a scalar V.
template <typename V, typename Lanes> inline V constantAs(Lanes c) noexcept
{
    if constexpr (std::is_arithmetic_v<V>)
        return first(c);
    else
        return c;
}
} // namespace kqsp_simd

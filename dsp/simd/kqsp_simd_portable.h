#pragma once
// The generic back end of kqsp_simd, in the compiler's vector types: NEON on aarch64, plain scalar code
// on a target without a vector unit. Each operation is written to give exactly the bits of the x86-64
// SSE2 instruction of the same name in kqsp_simd_sse2.h; where the ISA of a target behaves otherwise
// (minimum and maximum with a not-a-number, a float-to-integer conversion out of range) the form here
// spells the x86-64 result out. Lanes are numbered from 0, the lowest address.

#include <cstdint>
#include <limits>

namespace kqsp_simd
{
typedef float f32x4 __attribute__((vector_size(16), __may_alias__));
typedef double f64x2 __attribute__((vector_size(16), __may_alias__));
typedef std::int32_t i32x4 __attribute__((vector_size(16), __may_alias__));

namespace detail
{
typedef std::uint32_t u32x4 __attribute__((vector_size(16), __may_alias__));
typedef std::int64_t i64x2 __attribute__((vector_size(16), __may_alias__));
typedef std::uint64_t u64x2 __attribute__((vector_size(16), __may_alias__));
typedef float f32x2 __attribute__((vector_size(8)));
inline i32x4 bits(f32x4 v) noexcept
{
    return reinterpret_cast<i32x4&>(v);
}
inline i64x2 bits(f64x2 v) noexcept
{
    return reinterpret_cast<i64x2&>(v);
}
inline f32x4 floats(i32x4 v) noexcept
{
    return reinterpret_cast<f32x4&>(v);
}
inline f64x2 doubles(i64x2 v) noexcept
{
    return reinterpret_cast<f64x2&>(v);
}
} // namespace detail

// Construction, loads and stores.
/// x in every lane.
inline f32x4 fill4(float x) noexcept
{
    return f32x4{x, x, x, x};
}
inline f64x2 fill2(double x) noexcept
{
    return f64x2{x, x};
}
inline i32x4 fillInt4(std::int32_t x) noexcept
{
    return i32x4{x, x, x, x};
}
/// The lanes in order: a in lane 0.
inline f32x4 make4(float a, float b, float c, float d) noexcept
{
    return f32x4{a, b, c, d};
}
inline f64x2 make2(double a, double b) noexcept
{
    return f64x2{a, b};
}
inline i32x4 makeInt4(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) noexcept
{
    return i32x4{a, b, c, d};
}
inline f32x4 zero4() noexcept
{
    return f32x4{0.0f, 0.0f, 0.0f, 0.0f};
}
inline i32x4 zeroInt4() noexcept
{
    return i32x4{0, 0, 0, 0};
}
/// x in lane 0, the others +0.
inline f32x4 first4(float x) noexcept
{
    return f32x4{x, 0.0f, 0.0f, 0.0f};
}
/// Four floats from p, aligned to 16 bytes.
inline f32x4 load4(const float* p) noexcept
{
    return *reinterpret_cast<const f32x4*>(p);
}
inline f32x4 loadUnaligned4(const float* p) noexcept
{
    f32x4 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(float* p, f32x4 v) noexcept
{
    *reinterpret_cast<f32x4*>(p) = v;
}
inline void storeUnaligned4(float* p, f32x4 v) noexcept
{
    __builtin_memcpy(p, &v, sizeof v);
}
/// Lane 0 to *p.
inline void storeFirst(float* p, f32x4 v) noexcept
{
    *p = v[0];
}
/// Two floats from p into lanes 0 and 1, lanes 2 and 3 +0; any alignment.
inline f32x4 loadPair(const float* p) noexcept
{
    return f32x4{p[0], p[1], 0.0f, 0.0f};
}
/// Lanes 0 and 1 to p[0] and p[1].
inline void storePair(float* p, f32x4 v) noexcept
{
    p[0] = v[0];
    p[1] = v[1];
}
inline f64x2 load2(const double* p) noexcept
{
    return *reinterpret_cast<const f64x2*>(p);
}
inline void store2(double* p, f64x2 v) noexcept
{
    *reinterpret_cast<f64x2*>(p) = v;
}
/// *p in lane 0, lane 1 +0.
inline f64x2 loadFirst2(const double* p) noexcept
{
    return f64x2{*p, 0.0};
}
/// Lane 0 of a, *p in lane 1.
inline f64x2 loadHigh2(f64x2 a, const double* p) noexcept
{
    return f64x2{a[0], *p};
}
inline i32x4 loadInt4(const std::int32_t* p) noexcept
{
    return *reinterpret_cast<const i32x4*>(p);
}
/// Four 32-bit integers to p, aligned to 16 bytes; to unsigned ones as their two's complement bits.
inline void storeInt4(std::int32_t* p, i32x4 v) noexcept
{
    *reinterpret_cast<i32x4*>(p) = v;
}
inline void storeInt4(std::uint32_t* p, i32x4 v) noexcept
{
    *reinterpret_cast<i32x4*>(p) = v;
}

// Lane 0.
inline float first(f32x4 v) noexcept
{
    return v[0];
}
inline double first(f64x2 v) noexcept
{
    return v[0];
}
inline std::int32_t first(i32x4 v) noexcept
{
    return v[0];
}

// Arithmetic, lane by lane; the 32-bit integer forms wrap around.
inline f32x4 add(f32x4 a, f32x4 b) noexcept
{
    return a + b;
}
inline f64x2 add(f64x2 a, f64x2 b) noexcept
{
    return a + b;
}
inline i32x4 add(i32x4 a, i32x4 b) noexcept
{
    return reinterpret_cast<i32x4>(reinterpret_cast<detail::u32x4>(a) + reinterpret_cast<detail::u32x4>(b));
}
inline f32x4 sub(f32x4 a, f32x4 b) noexcept
{
    return a - b;
}
inline f64x2 sub(f64x2 a, f64x2 b) noexcept
{
    return a - b;
}
inline i32x4 sub(i32x4 a, i32x4 b) noexcept
{
    return reinterpret_cast<i32x4>(reinterpret_cast<detail::u32x4>(a) - reinterpret_cast<detail::u32x4>(b));
}
/// The 128 bits as two 64-bit integers, subtracted with wrap-around.
inline i32x4 sub64(i32x4 a, i32x4 b) noexcept
{
    return reinterpret_cast<i32x4>(reinterpret_cast<detail::u64x2>(a) - reinterpret_cast<detail::u64x2>(b));
}
inline f32x4 mul(f32x4 a, f32x4 b) noexcept
{
    return a * b;
}
inline f64x2 mul(f64x2 a, f64x2 b) noexcept
{
    return a * b;
}
inline f32x4 div(f32x4 a, f32x4 b) noexcept
{
    return a / b;
}
/// a < b ? a : b: b where either is a not-a-number, and b of +0 and -0.
inline f32x4 minimum(f32x4 a, f32x4 b) noexcept
{
    return a < b ? a : b;
}
inline f64x2 minimum(f64x2 a, f64x2 b) noexcept
{
    return a < b ? a : b;
}
/// a > b ? a : b: b where either is a not-a-number, and b of +0 and -0.
inline f32x4 maximum(f32x4 a, f32x4 b) noexcept
{
    return a > b ? a : b;
}
inline f64x2 maximum(f64x2 a, f64x2 b) noexcept
{
    return a > b ? a : b;
}
/// The operation on lane 0; lanes 1 to 3 those of a.
inline f32x4 addFirst(f32x4 a, f32x4 b) noexcept
{
    a[0] = a[0] + b[0];
    return a;
}
inline f32x4 subFirst(f32x4 a, f32x4 b) noexcept
{
    a[0] = a[0] - b[0];
    return a;
}
inline f32x4 mulFirst(f32x4 a, f32x4 b) noexcept
{
    a[0] = a[0] * b[0];
    return a;
}
inline f32x4 maximumFirst(f32x4 a, f32x4 b) noexcept
{
    a[0] = a[0] > b[0] ? a[0] : b[0];
    return a;
}
inline f32x4 greaterFirst(f32x4 a, f32x4 b) noexcept
{
    i32x4 r = detail::bits(a);
    r[0] = a[0] > b[0] ? -1 : 0;
    return detail::floats(r);
}

// Bits, of the 128 bits whatever the lanes.
inline f32x4 bitAnd(f32x4 a, f32x4 b) noexcept
{
    return detail::floats(detail::bits(a) & detail::bits(b));
}
inline f64x2 bitAnd(f64x2 a, f64x2 b) noexcept
{
    return detail::doubles(detail::bits(a) & detail::bits(b));
}
inline i32x4 bitAnd(i32x4 a, i32x4 b) noexcept
{
    return a & b;
}
inline f32x4 bitOr(f32x4 a, f32x4 b) noexcept
{
    return detail::floats(detail::bits(a) | detail::bits(b));
}
inline f64x2 bitOr(f64x2 a, f64x2 b) noexcept
{
    return detail::doubles(detail::bits(a) | detail::bits(b));
}
inline i32x4 bitOr(i32x4 a, i32x4 b) noexcept
{
    return a | b;
}
inline f32x4 bitXor(f32x4 a, f32x4 b) noexcept
{
    return detail::floats(detail::bits(a) ^ detail::bits(b));
}
inline f64x2 bitXor(f64x2 a, f64x2 b) noexcept
{
    return detail::doubles(detail::bits(a) ^ detail::bits(b));
}
inline i32x4 bitXor(i32x4 a, i32x4 b) noexcept
{
    return a ^ b;
}
/// ~a & b.
inline f32x4 andNot(f32x4 a, f32x4 b) noexcept
{
    return detail::floats(~detail::bits(a) & detail::bits(b));
}
inline f64x2 andNot(f64x2 a, f64x2 b) noexcept
{
    return detail::doubles(~detail::bits(a) & detail::bits(b));
}

// Comparisons: all bits of a lane set where it holds, else none; the integer forms are signed.
inline f32x4 less(f32x4 a, f32x4 b) noexcept
{
    return detail::floats(a < b);
}
inline f64x2 less(f64x2 a, f64x2 b) noexcept
{
    return detail::doubles(a < b);
}
inline i32x4 less(i32x4 a, i32x4 b) noexcept
{
    return a < b;
}
inline f32x4 lessEqual(f32x4 a, f32x4 b) noexcept
{
    return detail::floats(a <= b);
}
inline f32x4 greater(f32x4 a, f32x4 b) noexcept
{
    return detail::floats(a > b);
}
inline i32x4 greater(i32x4 a, i32x4 b) noexcept
{
    return a > b;
}
inline f32x4 equal(f32x4 a, f32x4 b) noexcept
{
    return detail::floats(a == b);
}
inline i32x4 equal(i32x4 a, i32x4 b) noexcept
{
    return a == b;
}
/// !(a < b): set where either is a not-a-number.
inline f32x4 notLess(f32x4 a, f32x4 b) noexcept
{
    return detail::floats(~(a < b));
}
/// !(a <= b): set where either is a not-a-number.
inline f64x2 notLessEqual(f64x2 a, f64x2 b) noexcept
{
    return detail::doubles(~(a <= b));
}
/// Neither lane a not-a-number.
inline f32x4 ordered(f32x4 a, f32x4 b) noexcept
{
    return detail::floats((a == a) & (b == b));
}
/// The lanes' sign bits, lane i as bit i.
inline int signMask(f32x4 v) noexcept
{
    const detail::u32x4 s = reinterpret_cast<detail::u32x4>(v) >> 31;
    return static_cast<int>(s[0] | (s[1] << 1) | (s[2] << 2) | (s[3] << 3));
}
inline int signMask(f64x2 v) noexcept
{
    const detail::u64x2 s = reinterpret_cast<detail::u64x2>(v) >> 63;
    return static_cast<int>(s[0] | (s[1] << 1));
}
/// True when every lane of the mask is set.
inline bool allSet(f32x4 mask) noexcept
{
    return signMask(mask) == 0xf;
}
/// +0 in the lanes where the mask is set, x in the others.
inline f32x4 zeroWhere(f32x4 mask, f32x4 x) noexcept
{
    return andNot(mask, x);
}

// Conversions and reinterpretations. The half-width conversions go through two-lane vectors: written
// lane by lane, g++ 12 folds a float-to-double conversion of a double-to-float one away (the rounding
// to float with it).
/// Lanes 0 and 1, exactly.
inline f64x2 lowToDouble(f32x4 v) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1), f64x2);
}
inline f64x2 lowToDouble(i32x4 v) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1), f64x2);
}
/// Rounded to nearest into lanes 0 and 1, lanes 2 and 3 +0.
inline f32x4 toFloat(f64x2 v) noexcept
{
    const detail::f32x2 low = __builtin_convertvector(v, detail::f32x2);
    return __builtin_shufflevector(low, detail::f32x2{0.0f, 0.0f}, 0, 1, 2, 3);
}
/// Rounded to nearest.
inline f32x4 toFloat(i32x4 v) noexcept
{
    return __builtin_convertvector(v, f32x4);
}
/// Rounded toward zero; a not-a-number or a value outside the 32-bit range gives the lowest integer.
inline i32x4 truncateToInt(f32x4 v) noexcept
{
    const i32x4 inRange = (v >= -2147483648.0f) & (v < 2147483648.0f);
    const i32x4 truncated = __builtin_convertvector(inRange ? v : zero4(), i32x4);
    return inRange ? truncated : fillInt4(std::numeric_limits<std::int32_t>::min());
}
/// truncateToInt of one float, the same rule.
inline std::int32_t truncateToInt(float x) noexcept
{
    return x >= -2147483648.0f && x < 2147483648.0f ? static_cast<std::int32_t>(x)
                                                    : std::numeric_limits<std::int32_t>::min();
}
/// The same 128 bits as another lane type.
inline f32x4 asFloat(i32x4 v) noexcept
{
    return reinterpret_cast<f32x4>(v);
}
inline f32x4 asFloat(f64x2 v) noexcept
{
    return reinterpret_cast<f32x4>(v);
}
inline f64x2 asDouble(i32x4 v) noexcept
{
    return reinterpret_cast<f64x2>(v);
}
inline i32x4 asInt(f32x4 v) noexcept
{
    return reinterpret_cast<i32x4>(v);
}
inline i32x4 asInt(f64x2 v) noexcept
{
    return reinterpret_cast<i32x4>(v);
}

// Lane moves.
/// {a[i0], a[i1], b[i2], b[i3]}.
template <int i0, int i1, int i2, int i3> inline f32x4 shuffle(f32x4 a, f32x4 b) noexcept
{
    return __builtin_shufflevector(a, b, i0, i1, i2 + 4, i3 + 4);
}
/// {a[i0], a[i1], a[i2], a[i3]}.
template <int i0, int i1, int i2, int i3> inline i32x4 permute(i32x4 a) noexcept
{
    return __builtin_shufflevector(a, a, i0, i1, i2, i3);
}
/// {b[2], b[3], a[2], a[3]}.
inline f32x4 highToLow(f32x4 a, f32x4 b) noexcept
{
    return __builtin_shufflevector(a, b, 6, 7, 2, 3);
}
/// {a[0], a[1], b[0], b[1]}.
inline f32x4 lowToHigh(f32x4 a, f32x4 b) noexcept
{
    return __builtin_shufflevector(a, b, 0, 1, 4, 5);
}
/// {a[0], b[0], a[1], b[1]}.
inline f32x4 interleaveLow(f32x4 a, f32x4 b) noexcept
{
    return __builtin_shufflevector(a, b, 0, 4, 1, 5);
}
inline i32x4 interleaveLow(i32x4 a, i32x4 b) noexcept
{
    return __builtin_shufflevector(a, b, 0, 4, 1, 5);
}
/// The upper 64 bits of a, then those of b.
inline i32x4 interleaveHigh64(i32x4 a, i32x4 b) noexcept
{
    return __builtin_shufflevector(a, b, 2, 3, 6, 7);
}
/// {b[0], a[1]}.
inline f64x2 withFirst(f64x2 a, f64x2 b) noexcept
{
    return f64x2{b[0], a[1]};
}

// Shifts by a constant n, 0 <= n < the lane width.
template <int n> inline i32x4 shiftLeft(i32x4 a) noexcept
{
    return reinterpret_cast<i32x4>(reinterpret_cast<detail::u32x4>(a) << n);
}
template <int n> inline i32x4 shiftRight(i32x4 a) noexcept
{
    return reinterpret_cast<i32x4>(reinterpret_cast<detail::u32x4>(a) >> n);
}
template <int n> inline i32x4 shiftRightArithmetic(i32x4 a) noexcept
{
    return a >> n;
}
/// The 128 bits as two 64-bit lanes.
template <int n> inline i32x4 shiftLeft64(i32x4 a) noexcept
{
    return reinterpret_cast<i32x4>(reinterpret_cast<detail::u64x2>(a) << n);
}
template <int n> inline i32x4 shiftRight64(i32x4 a) noexcept
{
    return reinterpret_cast<i32x4>(reinterpret_cast<detail::u64x2>(a) >> n);
}
} // namespace kqsp_simd

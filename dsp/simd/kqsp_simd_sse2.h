/*
 * Thin wrappers give a block's vector step four floats, two doubles or four 32-bit integers per
 * register, under overloaded names so that one template can also run on single values. Data comes
 * in through the fills, makes and loads, and leaves through the stores or first. Comparisons give
 * masks with all bits of a lane set or clear, which the bit operations, signMask, allSet and
 * zeroWhere take. An i32x4 does not record its lane width, so the operations on 64-bit halves have
 * names of their own. No function keeps state.
 */
#pragma once
// The SSE2 back end of kqsp_simd (x86-64): each operation is the SSE2 instruction of that meaning, so its
// results on x86-64 are that instruction's bits. The contract of every operation is stated once, in
// kqsp_simd_portable.h.

#include <cstdint>
#include <emmintrin.h>

namespace kqsp_simd
{
using f32x4 = __m128;
using f64x2 = __m128d;
using i32x4 = __m128i;

// Construction, loads and stores.
inline f32x4 fill4(float x) noexcept
{
    return _mm_set1_ps(x);
}
inline f64x2 fill2(double x) noexcept
{
    return _mm_set1_pd(x);
}
inline i32x4 fillInt4(std::int32_t x) noexcept
{
    return _mm_set1_epi32(x);
}
inline f32x4 make4(float a, float b, float c, float d) noexcept
{
    return _mm_setr_ps(a, b, c, d);
}
inline f64x2 make2(double a, double b) noexcept
{
    return _mm_setr_pd(a, b);
}
inline i32x4 makeInt4(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) noexcept
{
    return _mm_setr_epi32(a, b, c, d);
}
inline f32x4 zero4() noexcept
{
    return _mm_setzero_ps();
}
inline i32x4 zeroInt4() noexcept
{
    return _mm_setzero_si128();
}
// x in lane 0 and +0 in lanes 1 to 3, where fill4 repeats x.
inline f32x4 first4(float x) noexcept
{
    return _mm_set_ss(x);
}
// p must be 16-byte aligned, or the load may fault; loadUnaligned4 takes any address. The same
// split holds for store4 and storeUnaligned4, and load2, store2, loadInt4 and storeInt4 need the
// alignment too.
inline f32x4 load4(const float* p) noexcept
{
    return _mm_load_ps(p);
}
inline f32x4 loadUnaligned4(const float* p) noexcept
{
    return _mm_loadu_ps(p);
}
inline void store4(float* p, f32x4 v) noexcept
{
    _mm_store_ps(p, v);
}
inline void storeUnaligned4(float* p, f32x4 v) noexcept
{
    _mm_storeu_ps(p, v);
}
inline void storeFirst(float* p, f32x4 v) noexcept
{
    _mm_store_ss(p, v);
}
// Reads just p[0] and p[1], at any alignment, and clears lanes 2 and 3, so it can end a buffer
// with two floats left.
inline f32x4 loadPair(const float* p) noexcept
{
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}
inline void storePair(float* p, f32x4 v) noexcept
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
}
inline f64x2 load2(const double* p) noexcept
{
    return _mm_load_pd(p);
}
inline void store2(double* p, f64x2 v) noexcept
{
    _mm_store_pd(p, v);
}
inline f64x2 loadFirst2(const double* p) noexcept
{
    return _mm_load_sd(p);
}
// Replaces lane 1 and keeps lane 0, so loadHigh2(loadFirst2(p), q) gathers {*p, *q} from two
// unrelated addresses.
inline f64x2 loadHigh2(f64x2 a, const double* p) noexcept
{
    return _mm_loadh_pd(a, p);
}
inline i32x4 loadInt4(const std::int32_t* p) noexcept
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}
inline void storeInt4(std::int32_t* p, i32x4 v) noexcept
{
    _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
}
inline void storeInt4(std::uint32_t* p, i32x4 v) noexcept
{
    _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
}

// Lane 0.
inline float first(f32x4 v) noexcept
{
    return _mm_cvtss_f32(v);
}
inline double first(f64x2 v) noexcept
{
    return _mm_cvtsd_f64(v);
}
inline std::int32_t first(i32x4 v) noexcept
{
    return _mm_cvtsi128_si32(v);
}

// Arithmetic.
inline f32x4 add(f32x4 a, f32x4 b) noexcept
{
    return _mm_add_ps(a, b);
}
inline f64x2 add(f64x2 a, f64x2 b) noexcept
{
    return _mm_add_pd(a, b);
}
// Wraps on overflow: 2147483647 + 1 gives -2147483648 in that lane.
inline i32x4 add(i32x4 a, i32x4 b) noexcept
{
    return _mm_add_epi32(a, b);
}
inline f32x4 sub(f32x4 a, f32x4 b) noexcept
{
    return _mm_sub_ps(a, b);
}
inline f64x2 sub(f64x2 a, f64x2 b) noexcept
{
    return _mm_sub_pd(a, b);
}
inline i32x4 sub(i32x4 a, i32x4 b) noexcept
{
    return _mm_sub_epi32(a, b);
}
// Subtracts two 64-bit integers, so a borrow crosses from lane 0 into lane 1 and from lane 2 into
// lane 3. Low lanes {0, 1} minus {1, 0} give {-1, 0}, where sub gives {-1, 1}.
inline i32x4 sub64(i32x4 a, i32x4 b) noexcept
{
    return _mm_sub_epi64(a, b);
}
inline f32x4 mul(f32x4 a, f32x4 b) noexcept
{
    return _mm_mul_ps(a, b);
}
inline f64x2 mul(f64x2 a, f64x2 b) noexcept
{
    return _mm_mul_pd(a, b);
}
inline f32x4 div(f32x4 a, f32x4 b) noexcept
{
    return _mm_div_ps(a, b);
}
// Operand order matters: b is the result where either is a not-a-number, so minimum(x, limit)
// turns such an x into limit, while minimum(limit, x) passes it on.
inline f32x4 minimum(f32x4 a, f32x4 b) noexcept
{
    return _mm_min_ps(a, b);
}
inline f64x2 minimum(f64x2 a, f64x2 b) noexcept
{
    return _mm_min_pd(a, b);
}
inline f32x4 maximum(f32x4 a, f32x4 b) noexcept
{
    return _mm_max_ps(a, b);
}
inline f64x2 maximum(f64x2 a, f64x2 b) noexcept
{
    return _mm_max_pd(a, b);
}
// Lanes 1 to 3 come from a unchanged: {1, 2, 3, 4} and {10, 20, 30, 40} give {11, 2, 3, 4}. The
// other First operations do the same.
inline f32x4 addFirst(f32x4 a, f32x4 b) noexcept
{
    return _mm_add_ss(a, b);
}
inline f32x4 subFirst(f32x4 a, f32x4 b) noexcept
{
    return _mm_sub_ss(a, b);
}
inline f32x4 mulFirst(f32x4 a, f32x4 b) noexcept
{
    return _mm_mul_ss(a, b);
}
inline f32x4 maximumFirst(f32x4 a, f32x4 b) noexcept
{
    return _mm_max_ss(a, b);
}
// Only lane 0 becomes a mask; lanes 1 to 3 still hold a's numbers, so the result must not go to
// allSet.
inline f32x4 greaterFirst(f32x4 a, f32x4 b) noexcept
{
    return _mm_cmpgt_ss(a, b);
}

// Bits.
inline f32x4 bitAnd(f32x4 a, f32x4 b) noexcept
{
    return _mm_and_ps(a, b);
}
inline f64x2 bitAnd(f64x2 a, f64x2 b) noexcept
{
    return _mm_and_pd(a, b);
}
inline i32x4 bitAnd(i32x4 a, i32x4 b) noexcept
{
    return _mm_and_si128(a, b);
}
inline f32x4 bitOr(f32x4 a, f32x4 b) noexcept
{
    return _mm_or_ps(a, b);
}
inline f64x2 bitOr(f64x2 a, f64x2 b) noexcept
{
    return _mm_or_pd(a, b);
}
inline i32x4 bitOr(i32x4 a, i32x4 b) noexcept
{
    return _mm_or_si128(a, b);
}
inline f32x4 bitXor(f32x4 a, f32x4 b) noexcept
{
    return _mm_xor_ps(a, b);
}
inline f64x2 bitXor(f64x2 a, f64x2 b) noexcept
{
    return _mm_xor_pd(a, b);
}
inline i32x4 bitXor(i32x4 a, i32x4 b) noexcept
{
    return _mm_xor_si128(a, b);
}
// The first operand is the inverted one. With -0.0f in every lane of a, the result is the absolute
// value of b.
inline f32x4 andNot(f32x4 a, f32x4 b) noexcept
{
    return _mm_andnot_ps(a, b);
}
inline f64x2 andNot(f64x2 a, f64x2 b) noexcept
{
    return _mm_andnot_pd(a, b);
}

// Comparisons.
inline f32x4 less(f32x4 a, f32x4 b) noexcept
{
    return _mm_cmplt_ps(a, b);
}
inline f64x2 less(f64x2 a, f64x2 b) noexcept
{
    return _mm_cmplt_pd(a, b);
}
inline i32x4 less(i32x4 a, i32x4 b) noexcept
{
    return _mm_cmplt_epi32(a, b);
}
inline f32x4 lessEqual(f32x4 a, f32x4 b) noexcept
{
    return _mm_cmple_ps(a, b);
}
inline f32x4 greater(f32x4 a, f32x4 b) noexcept
{
    return _mm_cmpgt_ps(a, b);
}
inline i32x4 greater(i32x4 a, i32x4 b) noexcept
{
    return _mm_cmpgt_epi32(a, b);
}
inline f32x4 equal(f32x4 a, f32x4 b) noexcept
{
    return _mm_cmpeq_ps(a, b);
}
inline i32x4 equal(i32x4 a, i32x4 b) noexcept
{
    return _mm_cmpeq_epi32(a, b);
}
// Also set where either is a not-a-number, which a greater-or-equal test would leave clear;
// notLessEqual differs from greater in the same way.
inline f32x4 notLess(f32x4 a, f32x4 b) noexcept
{
    return _mm_cmpnlt_ps(a, b);
}
inline f64x2 notLessEqual(f64x2 a, f64x2 b) noexcept
{
    return _mm_cmpnle_pd(a, b);
}
// Set where neither is a not-a-number, so ordered(x, x) marks the lanes of x that hold numbers.
inline f32x4 ordered(f32x4 a, f32x4 b) noexcept
{
    return _mm_cmpord_ps(a, b);
}
// Bit i is the sign bit of lane i: a mask set in lanes 0 and 2 gives 5. A lane of -0 counts as
// set.
inline int signMask(f32x4 v) noexcept
{
    return _mm_movemask_ps(v);
}
inline int signMask(f64x2 v) noexcept
{
    return _mm_movemask_pd(v);
}
/// True when every lane of the mask is set.
inline bool allSet(f32x4 mask) noexcept
{
    // Only sign bits are tested, so the argument must be a real mask: four lanes of -1.0f would
    // pass as well.
    return _mm_movemask_ps(mask) == 0xf;
}
/// +0 in the lanes where the mask is set, x in the others.
inline f32x4 zeroWhere(f32x4 mask, f32x4 x) noexcept
{
    return _mm_andnot_ps(mask, x);
}

// Conversions and reinterpretations.
inline f64x2 lowToDouble(f32x4 v) noexcept
{
    return _mm_cvtps_pd(v);
}
inline f64x2 lowToDouble(i32x4 v) noexcept
{
    return _mm_cvtepi32_pd(v);
}
// The two results land in lanes 0 and 1; lanes 2 and 3 are +0.
inline f32x4 toFloat(f64x2 v) noexcept
{
    return _mm_cvtpd_ps(v);
}
inline f32x4 toFloat(i32x4 v) noexcept
{
    return _mm_cvtepi32_ps(v);
}
// 2.7 gives 2 and -2.7 gives -2. A not-a-number or a lane out of range gives -2147483648, even
// when the value was large and positive.
inline i32x4 truncateToInt(f32x4 v) noexcept
{
    return _mm_cvttps_epi32(v);
}
/// truncateToInt of one float: rounded toward zero; a not-a-number or a value outside the 32-bit range
/// gives the lowest integer.
inline std::int32_t truncateToInt(float x) noexcept
{
    return _mm_cvttss_si32(_mm_set_ss(x));
}
// Keeps the bits and converts nothing: 0x3f800000 becomes 1.0f. toFloat converts the value.
inline f32x4 asFloat(i32x4 v) noexcept
{
    return _mm_castsi128_ps(v);
}
inline f32x4 asFloat(f64x2 v) noexcept
{
    return _mm_castpd_ps(v);
}
inline f64x2 asDouble(i32x4 v) noexcept
{
    return _mm_castsi128_pd(v);
}
inline i32x4 asInt(f32x4 v) noexcept
{
    return _mm_castps_si128(v);
}
inline i32x4 asInt(f64x2 v) noexcept
{
    return _mm_castpd_si128(v);
}

// Lane moves.
template <int i0, int i1, int i2, int i3> inline f32x4 shuffle(f32x4 a, f32x4 b) noexcept
{
    // Lanes 0 and 1 are picked from a, lanes 2 and 3 from b: shuffle<0, 2, 0, 2> gives {a0, a2,
    // b0, b2}. _MM_SHUFFLE takes the highest lane first, hence the reversed indices.
    return _mm_shuffle_ps(a, b, _MM_SHUFFLE(i3, i2, i1, i0));
}
template <int i0, int i1, int i2, int i3> inline i32x4 permute(i32x4 a) noexcept
{
    return _mm_shuffle_epi32(a, _MM_SHUFFLE(i3, i2, i1, i0));
}
// Gives {b2, b3, a2, a3}: b's half comes first.
inline f32x4 highToLow(f32x4 a, f32x4 b) noexcept
{
    return _mm_movehl_ps(a, b);
}
inline f32x4 lowToHigh(f32x4 a, f32x4 b) noexcept
{
    return _mm_movelh_ps(a, b);
}
inline f32x4 interleaveLow(f32x4 a, f32x4 b) noexcept
{
    return _mm_unpacklo_ps(a, b);
}
inline i32x4 interleaveLow(i32x4 a, i32x4 b) noexcept
{
    return _mm_unpacklo_epi32(a, b);
}
// Gives {a2, a3, b2, b3}.
inline i32x4 interleaveHigh64(i32x4 a, i32x4 b) noexcept
{
    return _mm_unpackhi_epi64(a, b);
}
inline f64x2 withFirst(f64x2 a, f64x2 b) noexcept
{
    return _mm_move_sd(a, b);
}

// Shifts by a constant.
template <int n> inline i32x4 shiftLeft(i32x4 a) noexcept
{
    return _mm_slli_epi32(a, n);
}
template <int n> inline i32x4 shiftRight(i32x4 a) noexcept
{
    return _mm_srli_epi32(a, n);
}
// Copies the sign bit in, so -5 shifted by 1 gives -3; shiftRight brings in zeros and turns a
// negative lane positive.
template <int n> inline i32x4 shiftRightArithmetic(i32x4 a) noexcept
{
    return _mm_srai_epi32(a, n);
}
// Bits cross lanes within each half: n = 32 moves lane 0 into lane 1 and clears lane 0.
template <int n> inline i32x4 shiftLeft64(i32x4 a) noexcept
{
    return _mm_slli_epi64(a, n);
}
template <int n> inline i32x4 shiftRight64(i32x4 a) noexcept
{
    return _mm_srli_epi64(a, n);
}
} // namespace kqsp_simd

#pragma once
// The level and the power of kqsp_level_math.h for four samples at a time: the table rows one by one,
// everything else in vector lanes (four floats, or two doubles twice). Each lane performs exactly the
// double arithmetic of levelDbNear and powerOfTenNear in the same order, and a group in which any lane
// needs the library (out of range, rounding in doubt) goes through the scalar forms: the floats are those
// of kqsp_levelDb and kqsp_powerOfTen, which are the library's, at about two thirds of their
// instructions. Pure; any thread.

#include "dsp/kqsp_level_math.h"

#include "dsp/kqsp_constant_lanes.h"

#include <emmintrin.h>

#include <cstdint>

namespace kqsp_level_detail
{
constexpr int kGroup = 4;

using kqsp_constant_lanes::load;
using kqsp_constant_lanes::Pair;
using kqsp_constant_lanes::Words;

/// The run forms' constants, each in every lane.
struct RunConstants
{
    Pair one, ln2Hi, ln2Lo, l2, l3, l4, l5, l6, l7, dbPerNeper;
    Pair log2Of10TimesRows, log2Of10TimesRowsHi, log2Of10TimesRowsLo, roundMagic, e1, e2, e3, e4, e5;
    Words rowOrigin, exponentMask, rowBytesMask, powerRowBytesMask, exponentBias;
    Words lowBits, doubtOffset, belowDoubt, aboveDoubt, signFlip, smallestNormal, normalLimit;
    __m128 magnitudeMask, largestPower;
};
// Out of the compiler's sight, in kqsp_level_runs.cpp (see kqsp_constant_lanes.h).
extern const RunConstants kRunConstants;

inline __m128d setDoubles(double a, double b) noexcept
{
    return _mm_setr_pd(a, b);
}

/// Lanes whose double result lies within the doubt window of a float's halfway pattern, as movemask bits
/// of the four results a (lanes 0, 1) and b (lanes 2, 3).
inline int lanesInDoubt(__m128d a, __m128d b) noexcept
{
    // The low 29 bits of each double sit in its low 32-bit word; |low - halfway| <= doubt is
    // -1 < low - halfway + doubt < 2 doubt + 1, in signed words (every value lies well inside them).
    const RunConstants& c = kRunConstants;
    const __m128i low = _mm_castps_si128(_mm_shuffle_ps(_mm_castpd_ps(a), _mm_castpd_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i offset = _mm_add_epi32(_mm_and_si128(low, load(c.lowBits)), load(c.doubtOffset));
    const __m128i inDoubt =
        _mm_and_si128(_mm_cmpgt_epi32(offset, load(c.belowDoubt)), _mm_cmplt_epi32(offset, load(c.aboveDoubt)));
    return _mm_movemask_ps(_mm_castsi128_ps(inDoubt));
}

/// Four levels in double, lanes 0-1 and 2-3, for four positive normal floats.
inline void levelDbNearGroup(__m128 envelopes, __m128d& level01, __m128d& level23) noexcept
{
    const RunConstants& c = kRunConstants;
    const __m128i bits = _mm_castps_si128(envelopes);
    const __m128i fromOrigin = _mm_sub_epi32(bits, load(c.rowOrigin));
    const __m128i k = _mm_srai_epi32(fromOrigin, kMantissaBits);
    // Each lane's row as a byte offset (see kqsp_level_row).
    alignas(16) uint32_t rowOffset[kGroup];
    _mm_store_si128(reinterpret_cast<__m128i*>(rowOffset),
                    _mm_and_si128(_mm_srli_epi32(fromOrigin, kRowShift - kLevelRowBytesShift), load(c.rowBytesMask)));
    const __m128 z = _mm_castsi128_ps(_mm_sub_epi32(bits, _mm_and_si128(fromOrigin, load(c.exponentMask))));

    const auto half = [](__m128d zd, __m128d dk, const kqsp_level_row& a, const kqsp_level_row& b)
    {
        const RunConstants& c = kRunConstants;
        const __m128d r = _mm_sub_pd(_mm_mul_pd(zd, setDoubles(a.inverse, b.inverse)), load(c.one));
        const __m128d w = _mm_add_pd(_mm_mul_pd(dk, load(c.ln2Hi)), setDoubles(a.logHi, b.logHi));
        const __m128d hi = _mm_add_pd(w, r);
        const __m128d lo = _mm_add_pd(_mm_sub_pd(w, hi), r);
        const __m128d r2 = _mm_mul_pd(r, r);
        const __m128d r4 = _mm_mul_pd(r2, r2);
        const auto term = [&r](const Pair& c0, const Pair& c1)
        { return _mm_add_pd(load(c0), _mm_mul_pd(r, load(c1))); };
        const __m128d tail = _mm_add_pd(_mm_mul_pd(r2, term(c.l2, c.l3)),
                                        _mm_mul_pd(r4, _mm_add_pd(term(c.l4, c.l5), _mm_mul_pd(r2, term(c.l6, c.l7)))));
        const __m128d small = _mm_add_pd(lo, _mm_add_pd(_mm_mul_pd(dk, load(c.ln2Lo)), setDoubles(a.logLo, b.logLo)));
        return _mm_add_pd(_mm_mul_pd(hi, load(c.dbPerNeper)), _mm_mul_pd(_mm_add_pd(tail, small), load(c.dbPerNeper)));
    };
    level01 = half(_mm_cvtps_pd(z), _mm_cvtepi32_pd(k), rowAt(kLevelRows, rowOffset[0]),
                   rowAt(kLevelRows, rowOffset[1]));
    level23 = half(_mm_cvtps_pd(_mm_movehl_ps(z, z)), _mm_cvtepi32_pd(_mm_shuffle_epi32(k, _MM_SHUFFLE(3, 2, 3, 2))),
                   rowAt(kLevelRows, rowOffset[2]), rowAt(kLevelRows, rowOffset[3]));
}

/// Four powers in double, lanes 0-1 and 2-3, for four exponents with |q| <= kLargestPower.
inline void powerOfTenNearGroup(__m128 q, __m128d& power01, __m128d& power23) noexcept
{
    const auto half = [](__m128d x)
    {
        const RunConstants& c = kRunConstants;
        const __m128d magic = load(c.roundMagic);
        const __m128d shifted = _mm_add_pd(_mm_mul_pd(x, load(c.log2Of10TimesRows)), magic);
        const __m128i n = _mm_sub_epi64(_mm_castpd_si128(shifted), _mm_castpd_si128(magic));
        const __m128d nd = _mm_sub_pd(shifted, magic);
        const __m128d u = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(x, load(c.log2Of10TimesRowsHi)), nd),
                                     _mm_mul_pd(x, load(c.log2Of10TimesRowsLo)));
        const __m128d u2 = _mm_mul_pd(u, u);
        const __m128d u4 = _mm_mul_pd(u2, u2);
        const auto term = [&u](const Pair& c0, const Pair& c1)
        { return _mm_add_pd(load(c0), _mm_mul_pd(u, load(c1))); };
        const __m128d p = _mm_add_pd(_mm_add_pd(_mm_mul_pd(u, load(c.e1)), _mm_mul_pd(u2, term(c.e2, c.e3))),
                                     _mm_mul_pd(u4, term(c.e4, c.e5)));
        // |n| stays far below 2^31, so each lane's low word holds it whole.
        const __m128i n32 = _mm_shuffle_epi32(n, _MM_SHUFFLE(2, 0, 2, 0));
        alignas(16) uint32_t rowOffset[kGroup];
        _mm_store_si128(reinterpret_cast<__m128i*>(rowOffset),
                        _mm_and_si128(_mm_slli_epi32(n32, kPowerRowBytesShift), load(c.powerRowBytesMask)));
        const kqsp_power_row& a = rowAt(kPowerRows, rowOffset[0]);
        const kqsp_power_row& b = rowAt(kPowerRows, rowOffset[1]);
        const __m128d rowHi = setDoubles(a.hi, b.hi);
        const __m128d mantissa = _mm_add_pd(rowHi, _mm_add_pd(setDoubles(a.lo, b.lo), _mm_mul_pd(rowHi, p)));
        const __m128i exponent = _mm_add_epi32(_mm_srai_epi32(n32, kPowerRowBits), load(c.exponentBias));
        const __m128i scaleBits = _mm_slli_epi64(_mm_unpacklo_epi32(exponent, _mm_setzero_si128()), kDoubleMantissaBits);
        return _mm_mul_pd(mantissa, _mm_castsi128_pd(scaleBits));
    };
    power01 = half(_mm_cvtps_pd(q));
    power23 = half(_mm_cvtps_pd(_mm_movehl_ps(q, q)));
}

inline __m128 toFloats(__m128d a, __m128d b) noexcept
{
    return _mm_movelh_ps(_mm_cvtpd_ps(a), _mm_cvtpd_ps(b));
}

/// The scalar forms lane by lane, for a group that the vector form cannot take: out of the way, so that
/// the frame's loop around the vector form keeps its registers.
[[gnu::cold, gnu::noinline]] __m128 levelDbOneByOne(__m128 envelopes) noexcept;
[[gnu::cold, gnu::noinline]] __m128 powerOfTenOneByOne(__m128 q) noexcept;
} // namespace kqsp_level_detail

/// kqsp_levelDb of each lane.
[[gnu::always_inline]] inline __m128 kqsp_levelDbFour(__m128 envelopes) noexcept
{
    using namespace kqsp_level_detail;
    const RunConstants& c = kRunConstants;
    // Every lane a positive normal float: bits - smallest normal, unsigned, below infinity - smallest
    // normal (the unsigned comparison as a signed one with the top bits flipped).
    const __m128i fromSmallest =
        _mm_xor_si128(_mm_sub_epi32(_mm_castps_si128(envelopes), load(c.smallestNormal)), load(c.signFlip));
    if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(fromSmallest, load(c.normalLimit)))) == 0xf)
    {
        __m128d a, b;
        levelDbNearGroup(envelopes, a, b);
        if (lanesInDoubt(a, b) == 0) return toFloats(a, b);
    }
    return levelDbOneByOne(envelopes);
}

/// kqsp_powerOfTen of each lane.
[[gnu::always_inline]] inline __m128 kqsp_powerOfTenFour(__m128 q) noexcept
{
    using namespace kqsp_level_detail;
    const RunConstants& c = kRunConstants;
    // |q| <= kLargestPower in every lane; a not-a-number fails the comparison.
    if (_mm_movemask_ps(_mm_cmple_ps(_mm_and_ps(q, c.magnitudeMask), c.largestPower)) == 0xf)
    {
        __m128d a, b;
        powerOfTenNearGroup(q, a, b);
        if (lanesInDoubt(a, b) == 0) return toFloats(a, b);
    }
    return powerOfTenOneByOne(q);
}

#pragma once
// The compressor's two per-sample functions, each giving exactly the float that the library functions
// give once rounded: the level 20 log10(e) in dB of a linear envelope, and the power 10^q. Short
// polynomials reach a few double ulps; only where that leaves the rounding to float in doubt (about one
// value in a million), or the argument is out of their range, the library decides. Pure; any thread.

#include <bit>
#include <cmath>
#include <cstdint>

namespace kqsp_level_detail
{
// A double rounds to a float by its low 29 mantissa bits; within this many double ulps of the halfway
// pattern the polynomial's error (a few ulps) plus the library's (two at most) could tip the rounding.
constexpr uint64_t kLowBits = (uint64_t{1} << 29) - 1;
constexpr uint64_t kHalfway = uint64_t{1} << 28;
constexpr uint64_t kDoubtUlps = 512;

inline bool roundingInDoubt(double y) noexcept
{
    const uint64_t low = std::bit_cast<uint64_t>(y) & kLowBits;
    return low + kDoubtUlps - kHalfway <= 2 * kDoubtUlps; // unsigned: |low - halfway| <= doubt
}

// ln 2 in two parts, the first with trailing zero bits so that small multiples of it are exact.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kTwentyOverLn10 = 8.68588963806503655302; // 20 / ln 10: dB per neper
constexpr double kSqrtTwo = 1.41421356237309504880;

// log(1 + f) = f - f^2/2 + s (f^2/2 + R(s^2)), s = f / (2 + f), on sqrt(1/2) <= 1 + f < sqrt(2).
constexpr double kLg1 = 6.666666666666735130e-01, kLg2 = 3.999999999940941908e-01,
                 kLg3 = 2.857142874366239149e-01, kLg4 = 2.222219843214978396e-01,
                 kLg5 = 1.818357216161805012e-01, kLg6 = 1.531383769920937332e-01,
                 kLg7 = 1.479819860511658591e-01;

// ln 10 in two parts, the first with 29 significant bits so that a float times it is exact.
constexpr long double kLn10Long = 2.302585092994045684017991454684364208L;
constexpr double kLn10Hi =
    std::bit_cast<double>(std::bit_cast<uint64_t>(static_cast<double>(kLn10Long)) & ~((uint64_t{1} << 24) - 1));
constexpr double kLn10Lo = static_cast<double>(kLn10Long - static_cast<long double>(kLn10Hi));
constexpr double kLog2Of10 = 3.32192809488736234787;
constexpr double kRoundMagic = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer
constexpr double kLargestPower = 30.0;

// exp(r) = 1 - ((r c) / (c - 2) - r), c = r - r^2 P(r^2), on |r| <= ln 2 / 2.
constexpr double kP1 = 1.66666666666666019037e-01, kP2 = -2.77777777770155933842e-03,
                 kP3 = 6.61375632143793436117e-05, kP4 = -1.65339022054652515390e-06,
                 kP5 = 4.13813679705723846039e-08;
} // namespace kqsp_level_detail

/// static_cast<float>(20.0 * std::log10(static_cast<double>(envelope))) for any envelope.
inline float kqsp_levelDb(float envelope) noexcept
{
    using namespace kqsp_level_detail;
    const double e = envelope;
    const uint64_t bits = std::bit_cast<uint64_t>(e);
    const int biasedExponent = static_cast<int>(bits >> 52);
    // Zero, negative, denormal, infinite or not a number: the library's answer.
    if (biasedExponent == 0 || biasedExponent >= 0x7ff) [[unlikely]]
        return static_cast<float>(20.0 * std::log10(e));
    int k = biasedExponent - 1023;
    double m = std::bit_cast<double>((bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1023} << 52)); // 1 <= m < 2
    if (m >= kSqrtTwo)
    {
        m = m * 0.5;
        k = k + 1;
    }
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (kLg2 + w * (kLg4 + w * kLg6));
    const double t2 = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
    const double r = t2 + t1;
    const double halfSquare = 0.5 * f * f;
    const double dk = k;
    const double logE = dk * kLn2Hi - ((halfSquare - (s * (halfSquare + r) + dk * kLn2Lo)) - f);
    const double level = logE * kTwentyOverLn10;
    if (roundingInDoubt(level)) [[unlikely]]
        return static_cast<float>(20.0 * std::log10(e));
    return static_cast<float>(level);
}

/// static_cast<float>(std::pow(10.0, static_cast<double>(q))) for any q.
inline float kqsp_powerOfTen(float q) noexcept
{
    using namespace kqsp_level_detail;
    const double x = q;
    if (x == 0.0) return 1.0f; // 10^0, also for -0
    if (!(std::fabs(x) <= kLargestPower)) [[unlikely]]
        return static_cast<float>(std::pow(10.0, x));
    const double n = (x * kLog2Of10 + kRoundMagic) - kRoundMagic;
    // r = x ln 10 - n ln 2, with the exact parts first.
    const double r = (x * kLn10Hi - n * kLn2Hi) + (x * kLn10Lo - n * kLn2Lo);
    const double t = r * r;
    const double c = r - t * (kP1 + t * (kP2 + t * (kP3 + t * (kP4 + t * kP5))));
    const double expR = 1.0 - ((r * c) / (c - 2.0) - r);
    const double y = std::bit_cast<double>(std::bit_cast<uint64_t>(expR) +
                                           (static_cast<uint64_t>(static_cast<int64_t>(n)) << 52));
    if (roundingInDoubt(y)) [[unlikely]]
        return static_cast<float>(std::pow(10.0, x));
    return static_cast<float>(y);
}

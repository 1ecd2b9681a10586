/*
 * Evaluates a costly log or power formula once per table point in build, so that lookup only
 * blends two neighbouring points. build writes the points without synchronisation, so it must
 * finish before lookups start.
 */
#include "params/kqsp_curve.h"

#include <cmath>

namespace
{
// Decibel curve shape: 44 dB per decade of (position + offset), headroom of 0.25 dB below the maximum.
constexpr double kDecibelSlope = 44.0;
constexpr double kDecibelOffset = 0.0131;
// Offsets the overshoot at the top: 44 * log10(1.0131) is about 0.249, so the curve meets the
// pinned maximum almost without a jump.
constexpr double kDecibelHeadroom = 0.25;
} // namespace

void kqsp_curve::build(int curveType, float minimum, float maximum) noexcept
{
    if (curveType == kTypeDecibel)
    {
        points[0] = minimum;
        for (int i = 1; i < kLastPoint; ++i)
            points[i] =
                static_cast<float>((maximum - kDecibelHeadroom) +
                                   kDecibelSlope * std::log10(double(i) / kLastPoint + kDecibelOffset));
        points[kLastPoint] = maximum;
    }
    else
    {
        // Needs a non-zero minimum and a maximum of the same sign; 20 to 20000 gives about 9.97
        // octaves.
        const double octaves = std::log(double(maximum) / minimum) / std::log(2.0);
        for (int i = 0; i <= kLastPoint; ++i)
            points[i] = static_cast<float>(minimum * std::pow(2.0, (double(i) / kLastPoint) * octaves));
    }
    // At x = 1 lookup also reads the point after the last, with weight 0.
    points[kNumPoints] = points[kLastPoint];
}

float kqsp_curve::lookup(float x) noexcept
{
    double position = double(kLastPoint) * x;
    // Written so that NaN lands on the first point.
    if (!(position >= 0.0)) position = 0.0;
    if (position > kLastPoint) position = kLastPoint;
    // x = 0.5 gives position 511.5, hence the mean of points 511 and 512.
    const int i = static_cast<int>(position);
    const float fraction = static_cast<float>(position - i);
    const float value = static_cast<float>((1.0 - fraction) * points[i] + double(fraction) * points[i + 1]);
    lastValue.store(value, std::memory_order_relaxed);
    return value;
}

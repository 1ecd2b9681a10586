#pragma once
// A value curve: 1024 points over a parameter's real range plus a guard point, looked up with linear
// interpolation so that normalised -> real conversions cost no transcendental function. Built once when
// the parameter is defined; lookups may run on any thread (the remembered value is a relaxed atomic).

#include <array>
#include <atomic>

class kqsp_curve final
{
public:
    static constexpr int kNumPoints = 1024;
    /// Exponential curve: min * (max / min)^(i / 1023).
    static constexpr int kTypeExponential = 800;
    /// Decibel curve: (max - 0.25) + 44 * log10(i / 1023 + 0.0131), ends pinned to min and max.
    static constexpr int kTypeDecibel = 812;

    /// Fills the points for the value-curve type (800 or 812) over [minimum, maximum]; any other type
    /// builds the exponential curve.
    void build(int curveType, float minimum, float maximum) noexcept;

    /// The curve at normalised x, 0..1. A position outside the table (x outside 0..1, or not a number)
    /// is limited to its ends. Remembers the result.
    float lookup(float x) noexcept;

    /// The most recent result of lookup (0 before the first).
    float getLastValue() const noexcept { return lastValue.load(std::memory_order_relaxed); }

    /// Point i of the table, 0..1024 (1024 is the guard point, equal to point 1023).
    float getPoint(int i) const noexcept { return points[static_cast<unsigned>(i) % (kNumPoints + 1)]; }

private:
    static constexpr int kLastPoint = kNumPoints - 1;

    std::array<float, kNumPoints + 1> points{};
    std::atomic<float> lastValue{0.0f};
};

#include "engines/zunFuzz.h"

#include "engines/zunFuzzTable.h"

#include <cmath>

namespace
{
constexpr double kDriveRange = 31.415926536; // 10π: amount 1 drives by 1 + 10π ≈ 32.4
constexpr double kTableScale = 255.0;        // a = ±1 lands on entries 1 and 511
constexpr double kTableCentre = 256.0;       // a = 0 lands on entry 256, not on the zero at 255
constexpr int kLastEntry = kFuzzTableSize - 1;
} // namespace

float zunFuzz::process(float x) noexcept
{
    float a = static_cast<float>((1.0 + static_cast<double>(amount) * kDriveRange) * static_cast<double>(x));
    if (a > 1.0f)
        a = 1.0f;
    else if (a < -1.0f)
        a = -1.0f;
    else if (std::isnan(a))
        a = 0.0f; // would index far outside the table
    const float p = static_cast<float>(static_cast<double>(a) * kTableScale + kTableCentre);
    const int i = static_cast<int>(p);
    const float f = p - static_cast<float>(i);
    // At a = +1, i is the last entry with f = 0; its upper neighbour is itself.
    const int upper = i < kLastEntry ? i + 1 : kLastEntry;
    lastOutput = static_cast<float>(
        ((1.0 - static_cast<double>(f)) * static_cast<double>(zunFuzzTable[i])
         + static_cast<double>(f) * static_cast<double>(zunFuzzTable[upper]))
        * static_cast<double>(level));
    return lastOutput;
}

void zunFuzz::setKnob(int knob, float value) noexcept
{
    if (knob == kEngineKnob1)
        amount = value;
}

void zunFuzz::processBlock(float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        samples[i] = zunFuzz::process(samples[i]);
}

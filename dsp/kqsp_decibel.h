#pragma once
// Decibels to a linear gain factor. Pure; any thread.

#include <cmath>

/// 10^(dB / 20), formed in double and rounded to a float: 0 dB gives exactly 1.
inline float kqsp_dbToGain(float dB) noexcept
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(dB) * 0.05));
}

/*
 * Keeps one process-wide sample rate beside its derived forms, so that readers load a ready value
 * instead of dividing. The setter computes all four from one rate and each getter loads one; until
 * the first set they describe 44100 Hz.
 */
#include "dsp/kqsp_system_rate.h"

namespace
{
constexpr float kStartRateHz = 44100.0f;
constexpr float kStartInverseRate = 1.0f / kStartRateHz;

// Constant-initialised, so it is valid before any static constructor runs.
kqsp_system_rate_record systemRate{kStartRateHz, kStartInverseRate, kStartRateHz * 0.001f,
                                   kStartInverseRate * 0.001f};
} // namespace

void kqsp_setSystemSampleRate(float rateHz) noexcept
{
    const float inverse = 1.0f / rateHz;
    // Four separate stores, not one transaction: a reader running meanwhile could pair the new
    // rate with the old inverse.
    systemRate.rate.store(rateHz, std::memory_order_relaxed);
    systemRate.inverseRate.store(inverse, std::memory_order_relaxed);
    systemRate.ratePerMs.store(rateHz * 0.001f, std::memory_order_relaxed);
    systemRate.inverseRatePerMs.store(inverse * 0.001f, std::memory_order_relaxed);
}

float kqsp_systemSampleRate() noexcept
{
    return systemRate.rate.load(std::memory_order_relaxed);
}

float kqsp_systemInverseSampleRate() noexcept
{
    return systemRate.inverseRate.load(std::memory_order_relaxed);
}

float kqsp_systemSampleRatePerMs() noexcept
{
    return systemRate.ratePerMs.load(std::memory_order_relaxed);
}

float kqsp_systemInverseSampleRatePerMs() noexcept
{
    return systemRate.inverseRatePerMs.load(std::memory_order_relaxed);
}

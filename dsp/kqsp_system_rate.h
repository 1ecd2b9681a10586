#pragma once
// The process-wide sample-rate record: the last rate any instance's sample-rate handler applied. Only an
// oscillator's frequency message reads it; the effect's blocks, oscillators and meters use their own
// instance's rate, since instances of one process may run at different rates. Each field is a relaxed
// atomic float: the last rate any instance applied wins, field by field.

#include <atomic>

struct kqsp_system_rate_record
{
    std::atomic<float> rate;             ///< Hz
    std::atomic<float> inverseRate;      ///< 1 / rate, seconds per sample
    std::atomic<float> ratePerMs;        ///< rate × 0.001, samples per millisecond
    std::atomic<float> inverseRatePerMs; ///< (1 / rate) × 0.001
};

/// Stores rate in Hz, 1 / rate, rate × 0.001 and (1 / rate) × 0.001. Main thread, not while audio runs.
void kqsp_setSystemSampleRate(float rateHz) noexcept;

float kqsp_systemSampleRate() noexcept;
float kqsp_systemInverseSampleRate() noexcept;
float kqsp_systemSampleRatePerMs() noexcept;
float kqsp_systemInverseSampleRatePerMs() noexcept;

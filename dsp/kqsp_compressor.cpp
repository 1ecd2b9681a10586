#include "dsp/kqsp_compressor.h"

#include <algorithm>
#include <cmath>

namespace
{
/// 1 - exp(-1 / (seconds * rate)), the exponential taken of its argument rounded to a float.
float timeCoefficient(float seconds, float rateHz) noexcept
{
    const float exponent = static_cast<float>(-1.0 / (static_cast<double>(seconds) * rateHz));
    return static_cast<float>(1.0 - std::exp(static_cast<double>(exponent)));
}

/// 10^(dB / 20), the power taken of dB / 20 rounded to a float.
float linearGain(float gainDb) noexcept
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(gainDb / 20.0f)));
}

// The skip test sits this far (in dB) below the threshold: much more than the float rounding of the level
// (under 1e-5 dB for levels down to -100 dB) and the error of log10, so it never decides differently.
constexpr double quietMarginDb = 0.001;
constexpr double floorLevelDb = -100.0;
} // namespace

kqsp_compressor::kqsp_compressor() noexcept
{
    attackCoefficient = timeCoefficient(attackTime, sampleRate);
    releaseCoefficient = timeCoefficient(releaseTime, sampleRate);
    slope = 1.0f / ratio - 1.0f;
    updateQuietEnvelope();
}

void kqsp_compressor::setSampleRate(float rateHz) noexcept
{
    storeSampleRate(rateHz);
    attackCoefficient = timeCoefficient(attackTime, sampleRate);
    releaseCoefficient = timeCoefficient(releaseTime, sampleRate);
}

void kqsp_compressor::setRatio(float newRatio) noexcept
{
    if (newRatio == ratio) return;
    ratio = newRatio;
    slope = 1.0f / ratio - 1.0f;
}

void kqsp_compressor::setThreshold(float thresholdDb) noexcept
{
    if (thresholdDb == threshold) return;
    threshold = thresholdUsed = thresholdDb;
    updateQuietEnvelope();
}

void kqsp_compressor::setInputGain(float gainDb) noexcept
{
    if (gainDb == inputGainDb) return;
    inputGainDb = gainDb;
    inputGain = linearGain(gainDb);
}

void kqsp_compressor::setOutputGain(float gainDb) noexcept
{
    if (gainDb == outputGainDb) return;
    outputGainDb = gainDb;
    outputGain = linearGain(gainDb);
}

void kqsp_compressor::setAttack(float seconds) noexcept
{
    if (seconds == attackTime) return;
    attackTime = seconds;
    attackCoefficient = timeCoefficient(seconds, sampleRate);
}

void kqsp_compressor::setRelease(float seconds) noexcept
{
    if (seconds == releaseTime) return;
    releaseTime = seconds;
    releaseCoefficient = timeCoefficient(seconds, sampleRate);
}

void kqsp_compressor::updateQuietEnvelope() noexcept
{
    // Near the -100 dB floor the floored level may already reach the threshold: no skipping there.
    const double quietLevelDb = static_cast<double>(thresholdUsed) - quietMarginDb;
    quietEnvelope =
        quietLevelDb > floorLevelDb + 1.0 ? static_cast<float>(std::pow(10.0, quietLevelDb / 20.0)) : 0.0f;
}

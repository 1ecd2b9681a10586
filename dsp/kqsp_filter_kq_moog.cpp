#include "dsp/kqsp_filter_kq_moog.h"

#include <algorithm>

namespace
{
// The stage feedback g = 1 - 1.16 fc leaves the unit circle once fc passes 2 / 1.16, and rings hard at
// half the rate well before. The top cutoff the frame sends (23544.68 Hz) gives fc 1.0678 at 44.1 kHz,
// where the stages stay tame (g = -0.24); fc is held there, so lower rates get that same response
// and 44.1 kHz and above are untouched. 23544.7 leaves a few float steps above the top cutoff.
constexpr double topCutoffHz = 23544.7;
constexpr double topCutoffRateHz = 44100.0;
constexpr double maxRelativeCutoff = 2.0 * topCutoffHz / topCutoffRateHz;

constexpr double cutoffScale = 1.16;
constexpr double feedbackDamping = 0.15;
constexpr float qPerNormalised = 10.5f;
} // namespace

kqsp_filter_kq_moog::kqsp_filter_kq_moog() noexcept : kqsp_filter(defaultFrequencyHz, 0.0f)
{
    updateCoefficients();
}

void kqsp_filter_kq_moog::reset() noexcept
{
    stages = {};
}

void kqsp_filter_kq_moog::setQ(float r) noexcept
{
    // k = 0.4 r, formed as r * 0.1 * 4 in double and rounded to a float.
    const float k = static_cast<float>(r * 0.1 * 4.0);
    if (k == q) return;
    q = k;
    inputDrive = 2.0 + 0.75 * q;
    updateFeedback();
}

void kqsp_filter_kq_moog::setQNormalised(float normalisedValue) noexcept
{
    setQ(qPerNormalised * normalisedValue);
}

void kqsp_filter_kq_moog::updateCoefficients() noexcept
{
    fc = std::min(2.0 * frequencyHz * inverseSampleRate, maxRelativeCutoff);
    f = cutoffScale * fc;
    g = 1.0 - f;
    f4 = f * f * f * f;
    updateFeedback();
}

void kqsp_filter_kq_moog::updateFeedback() noexcept
{
    fb = (1.0 - feedbackDamping * (f * f)) * q;
}

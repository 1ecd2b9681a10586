/*
 * Turns cutoff, Q and sample rate into coefficients for the recursion in step(). The base class
 * derives the shared angle terms and alpha; each section then scales its own formulas by 1 / (1 +
 * alpha).
 */
#include "dsp/kqsp_filter_rbj.h"

#include <cmath>
#include <numbers>

void kqsp_filter_rbj::reset() noexcept
{
    x1 = x2 = 0.0f;
    y0 = y1 = y2 = 0.0f;
}

void kqsp_filter_rbj::setQNormalised(float normalisedValue) noexcept
{
    setQ(1.0f + 10.0f * normalisedValue);
}

void kqsp_filter_rbj::updateCoefficients() noexcept
{
    w0 = static_cast<float>(frequencyHz * (2.0 * std::numbers::pi) / sampleRate);
    cosW0 = static_cast<float>(std::cos(static_cast<double>(w0)));
    sinW0 = static_cast<float>(std::sin(static_cast<double>(w0)));
    // sinh(1 / 2Q) rather than 1 / 2Q: a little more damping than a Butterworth section.
    alpha = static_cast<float>(std::sinh(1.0 / (2.0 * q)) * sinW0);
}

void kqsp_filter_rbj_low_pass::updateCoefficients() noexcept
{
    // Must come first: the formulas below read the cosW0 and alpha it refreshes.
    kqsp_filter_rbj::updateCoefficients();
    const double c = 1.0 / (1.0 + alpha);
    a1 = static_cast<float>(-2.0 * cosW0 * c);
    a2 = static_cast<float>((1.0 - alpha) * c);
    // With b1 twice b0, numerator and denominator both sum to 2 (1 - cosW0) c at DC, hence gain 1.
    b0 = b2 = static_cast<float>((1.0 - cosW0) / 2.0 * c);
    b1 = static_cast<float>((1.0 - cosW0) * c);
}

void kqsp_filter_rbj_high_pass::updateCoefficients() noexcept
{
    kqsp_filter_rbj::updateCoefficients();
    const double c = 1.0 / (1.0 + alpha);
    a1 = static_cast<float>(-2.0 * cosW0 * c);
    a2 = static_cast<float>((1.0 - alpha) * c);
    b0 = b2 = static_cast<float>((1.0 + cosW0) / 2.0 * c);
    // The minus sign makes b0 + b1 + b2 cancel at DC.
    b1 = static_cast<float>(-(1.0 + cosW0) * c);
}

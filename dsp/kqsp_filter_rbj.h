#pragma once
// Second-order low- and high-pass sections (direct form I) after the common equaliser-cookbook
// formulas, with alpha in its hyperbolic-sine bandwidth form; the building stones of the crossover.
// Coefficients are 32-bit floats, recomputed only when the cutoff, Q or rate changes. Audio thread.

#include "dsp/kqsp_filter.h"

#include "dsp/simd/kqsp_simd.h"
#include <array>

class kqsp_filter_rbj : public kqsp_filter
{
public:
    /// The five delay values in the order x1, x2, y0, y1, y2.
    using State = std::array<float, 5>;

    /// Clears the delay line; the coefficients and the alternating offset stay.
    void reset() noexcept override;
    /// One sample, with a tiny alternating offset fed back so a decay never turns denormal. Audio thread.
    float process(float x) noexcept override { return step<true>(x); }
    /// Q = 1 + 10 * normalisedValue, so 0..1 maps to Q 1..11.
    void setQNormalised(float normalisedValue) noexcept override;
    /// Computes w0, cosW0, sinW0 and alpha; the sections add their coefficient formulas.
    void updateCoefficients() noexcept override;
    /// One sample through the same recursion without the offset. Audio thread.
    virtual float processPlain(float x) noexcept { return step<false>(x); }

    State getState() const noexcept { return {x1, x2, y0, y1, y2}; }

    /// Coefficients, delay line and offset as plain values, for a caller that runs several sections side
    /// by side in vector lanes (kqsp_biquad_lanes) and hands the advanced state back with setLane.
    struct Lane
    {
        float b0, b1, b2, a1, a2;
        float x1, x2, y0, y1, y2;
        float offset;
    };
    Lane getLane() const noexcept { return {b0, b1, b2, a1, a2, x1, x2, y0, y1, y2, denormalOffset}; }
    /// Takes the delay line and offset of lane; the coefficients stay.
    void setLane(const Lane& lane) noexcept
    {
        x1 = lane.x1;
        x2 = lane.x2;
        y0 = lane.y0;
        y1 = lane.y1;
        y2 = lane.y2;
        denormalOffset = lane.offset;
    }
    float getA1() const noexcept { return a1; }
    float getA2() const noexcept { return a2; }
    float getB0() const noexcept { return b0; }
    float getB1() const noexcept { return b1; }
    float getB2() const noexcept { return b2; }

    /// The recursion's output for V = float (process) or kqsp_simd::f32x4 (four sections side by side,
    /// kqsp_biquad_lanes): b0 x + b1 x1 + b2 x2 − a1 y0 − a2 y1, summed left to right. Audio thread.
    template <typename V>
    static V directFormOutput(V x, V x1, V x2, V y0, V y1, V b0, V b1, V b2, V a1, V a2) noexcept
    {
        using namespace kqsp_simd;
        return sub(sub(add(add(mul(b0, x), mul(b1, x1)), mul(b2, x2)), mul(a1, y0)), mul(a2, y1));
    }

protected:
    static constexpr float defaultFrequencyHz = 1000.0f;
    static constexpr float defaultQ = 0.707f;

    kqsp_filter_rbj() noexcept : kqsp_filter(defaultFrequencyHz, defaultQ) {}

    /// The shared recursion. With the offset, the previous output (the next sample's two-ago output)
    /// is nudged by +-1e-12, alternating every sample, so the feedback never decays into denormals.
    template <bool withOffset> float step(float x) noexcept
    {
        const float previous = y0;
        const float out = directFormOutput(x, x1, x2, previous, y1, b0, b1, b2, a1, a2);
        y2 = y1;
        y1 = previous;
        y0 = out;
        x2 = x1;
        x1 = x;
        if constexpr (withOffset)
        {
            y1 = previous + denormalOffset;
            denormalOffset = -denormalOffset;
        }
        return out;
    }

    float a1 = 0.0f, a2 = 0.0f;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f;
    float y0 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
    float w0 = 0.0f;
    float cosW0 = 0.0f, sinW0 = 0.0f;
    float alpha = 0.0f;
    float denormalOffset = 1.0e-12f;
};

/// Low-pass section: unity gain at DC, zero at half the sample rate.
class kqsp_filter_rbj_low_pass final : public kqsp_filter_rbj
{
public:
    kqsp_filter_rbj_low_pass() noexcept { updateCoefficients(); }
    void updateCoefficients() noexcept override;
};

/// High-pass section: zero at DC, unity gain at half the sample rate.
class kqsp_filter_rbj_high_pass final : public kqsp_filter_rbj
{
public:
    kqsp_filter_rbj_high_pass() noexcept { updateCoefficients(); }
    void updateCoefficients() noexcept override;
};

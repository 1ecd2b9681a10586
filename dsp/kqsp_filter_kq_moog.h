#pragma once
// Resonant four-pole ladder low-pass after the engines, one per channel: four one-pole stages with a
// fixed zero, resonance fed back from the last stage, and a driven, hard-limited input. Cutoff in Hz,
// resonance k 0..4.2 in the Q field. Per-sample arithmetic in double. Audio thread.

#include "dsp/kqsp_filter.h"

#include <algorithm>
#include <array>
#include <atomic>

class kqsp_filter_kq_moog final : public kqsp_filter
{
public:
    /// The stage values in the order in1..in4, out1..out4.
    using State = std::array<double, 8>;

    kqsp_filter_kq_moog() noexcept;

    /// Clears the four stages.
    void reset() noexcept override;
    /// One sample; the output is DC gain 2 of x with resonance 0, limited near +-0.99. Audio thread.
    float process(float x) noexcept override
    {
        double a = x * inputDrive - fb * out4;
        a = std::clamp(a, -inputLimit, inputLimit);
        // The anti-denormal value flips on every call of any instance. Relaxed load and store (plain
        // moves on x86): instances on different threads may lose a flip, which only changes the sign of
        // a 1e-05 offset, and no flip needs a lock or a locked instruction.
        const double d = denormalOffset.load(std::memory_order_relaxed);
        denormalOffset.store(-d, std::memory_order_relaxed);
        a = a + d;
        const double in = a * inputScale * f4;
        const double stage1 = in + zeroWeight * in1 + g * out1;
        const double stage2 = stage1 + zeroWeight * in2 + g * out2;
        const double stage3 = stage2 + zeroWeight * in3 + g * out3;
        const double stage4 = stage3 + zeroWeight * in4 + g * out4;
        in1 = in;
        in2 = stage1;
        in3 = stage2;
        in4 = stage3;
        out1 = stage1;
        out2 = stage2;
        out3 = stage3;
        out4 = stage4;
        return static_cast<float>(stage4);
    }
    /// Resonance: k = 0.4 * r; an unchanged k does nothing.
    void setQ(float r) noexcept override;
    /// setQ(10.5 * v), so the "FiltResn" range 0..1 gives k = 0..4.2.
    void setQNormalised(float normalisedValue) noexcept override;
    /// Recomputes fc, f, fb, g and f4 from the stored cutoff in Hz (kept within the stable range, see
    /// the .cpp) and the present rate; setFrequency calls it for a changed cutoff.
    void updateCoefficients() noexcept override;

    State getState() const noexcept { return {in1, in2, in3, in4, out1, out2, out3, out4}; }

    /// Coefficients and stage values as plain values, for a caller that runs two ladders side by side in
    /// vector lanes (kqsp_ladder_pair) and hands the advanced stages back with setLane.
    struct Lane
    {
        double drive, fb, g, f4;
        double in1, in2, in3, in4, out1, out2, out3, out4;
    };
    Lane getLane() const noexcept
    {
        return {inputDrive, fb, g, f4, in1, in2, in3, in4, out1, out2, out3, out4};
    }
    /// Takes the stage values of lane; the coefficients stay.
    void setLane(const Lane& lane) noexcept
    {
        in1 = lane.in1;
        in2 = lane.in2;
        in3 = lane.in3;
        in4 = lane.in4;
        out1 = lane.out1;
        out2 = lane.out2;
        out3 = lane.out3;
        out4 = lane.out4;
    }
    /// The alternating anti-denormal value that every instance adds and flips.
    static double getSharedOffset() noexcept { return denormalOffset.load(std::memory_order_relaxed); }
    static void setSharedOffset(double d) noexcept { denormalOffset.store(d, std::memory_order_relaxed); }
    static constexpr double kInputLimit = 0.99;
    static constexpr double kInputScale = 0.35013;
    static constexpr double kZeroWeight = 0.3;
    float getResonance() const noexcept { return q; }
    double getRelativeCutoff() const noexcept { return fc; }
    double getFeedback() const noexcept { return fb; }
    double getStageFeedback() const noexcept { return g; }

private:
    static constexpr float defaultFrequencyHz = 20.0f;
    static constexpr double inputLimit = kInputLimit;
    static constexpr double inputScale = kInputScale;
    static constexpr double zeroWeight = kZeroWeight;

    /// The resonance feedback k * (1 - 0.15 f^2), shrinking toward high cutoffs.
    void updateFeedback() noexcept;

    static inline std::atomic<double> denormalOffset{1e-05};
    static_assert(std::atomic<double>::is_always_lock_free);

    double fc = 0.0;
    double in1 = 0.0, in2 = 0.0, in3 = 0.0, in4 = 0.0;
    double out1 = 0.0, out2 = 0.0, out3 = 0.0, out4 = 0.0;
    // The resonance (setQ) may change on a parameter thread while the audio thread runs and retunes:
    // what both sides touch is relaxed atomic.
    kqsp_relaxed<double> f = 0.0;
    kqsp_relaxed<double> fb = 0.0;
    double g = 0.0;
    double f4 = 0.0;
    kqsp_relaxed<double> inputDrive = 2.0; // 2 + 0.75 k, formed when k changes
};

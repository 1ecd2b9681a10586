#pragma once
// Resonant four-pole ladder low-pass after the engines, one per channel: four one-pole stages with a
// fixed zero, resonance fed back from the last stage, and a driven, hard-limited input. Cutoff in Hz,
// resonance k 0..4.2 in the Q field. Per-sample arithmetic in double. Audio thread.

#include "dsp/kqsp_filter.h"

#include "dsp/simd/kqsp_simd.h"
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
    /// One ladder's four stages. A stage's input is the output of the stage before at the step before
    /// (the recursion writes them so, a reset clears both), so stages 2 to 4 keep only their outputs.
    struct Stages
    {
        double in1, out1, out2, out3, out4;
    };
    /// The coefficients and constants a step reads.
    struct Terms
    {
        double drive, fb, g, f4, lowestInput, highestInput, zeroWeight, inputScale;
    };
    /// One step, for D = double (process, with Stages and Terms) or kqsp_simd::f64x2 (two ladders side
    /// by side, kqsp_ladder_pair, with its own two-lane structures of the same fields): x driven, less
    /// the resonance feedback, limited to the input range (a not-a-number passes, as std::clamp passes
    /// it), d added, then the four stages. Advances the stages and returns the fourth one's output.
    /// Audio thread.
    template <typename StagesOfD, typename TermsOfD, typename D>
    static D step(StagesOfD& s, const TermsOfD& t, D x, D d) noexcept
    {
        using namespace kqsp_simd;
        D a = sub(mul(x, t.drive), mul(t.fb, s.out4));
        a = minimum(t.highestInput, maximum(t.lowestInput, a));
        a = add(a, d);
        const D in = mul(mul(a, t.inputScale), t.f4);
        const D stage1 = add(add(in, mul(t.zeroWeight, s.in1)), mul(t.g, s.out1));
        const D stage2 = add(add(stage1, mul(t.zeroWeight, s.out1)), mul(t.g, s.out2));
        const D stage3 = add(add(stage2, mul(t.zeroWeight, s.out2)), mul(t.g, s.out3));
        const D stage4 = add(add(stage3, mul(t.zeroWeight, s.out3)), mul(t.g, s.out4));
        s = {in, stage1, stage2, stage3, stage4};
        return stage4;
    }

    /// One sample; the output is DC gain 2 of x with resonance 0, limited near +-0.99. Audio thread.
    float process(float x) noexcept override
    {
        // The anti-denormal value flips on every call of any instance. Relaxed load and store (plain
        // moves on x86): instances on different threads may lose a flip, which only changes the sign of
        // a 1e-05 offset, and no flip needs a lock or a locked instruction.
        const double d = denormalOffset.load(std::memory_order_relaxed);
        denormalOffset.store(-d, std::memory_order_relaxed);
        const Terms terms{inputDrive, fb, g, f4, -inputLimit, inputLimit, zeroWeight, inputScale};
        return static_cast<float>(step(stages, terms, static_cast<double>(x), d));
    }
    /// Resonance: k = 0.4 * r; an unchanged k does nothing.
    void setQ(float r) noexcept override;
    /// setQ(10.5 * v), so the "FiltResn" range 0..1 gives k = 0..4.2.
    void setQNormalised(float normalisedValue) noexcept override;
    /// Recomputes fc, f, fb, g and f4 from the stored cutoff in Hz (kept within the stable range, see
    /// the .cpp) and the present rate; setFrequency calls it for a changed cutoff.
    void updateCoefficients() noexcept override;

    State getState() const noexcept
    {
        const Stages& s = stages;
        return {s.in1, s.out1, s.out2, s.out3, s.out1, s.out2, s.out3, s.out4};
    }

    /// Coefficients and stage values as plain values, for a caller that runs two ladders side by side in
    /// vector lanes (kqsp_ladder_pair) and hands the advanced stages back with setLane.
    struct Lane
    {
        double drive, fb, g, f4;
        double in1, out1, out2, out3, out4;
    };
    Lane getLane() const noexcept
    {
        const Stages& s = stages;
        return {inputDrive, fb, g, f4, s.in1, s.out1, s.out2, s.out3, s.out4};
    }
    /// Takes the stage values of lane; the coefficients stay.
    void setLane(const Lane& lane) noexcept
    {
        stages = {lane.in1, lane.out1, lane.out2, lane.out3, lane.out4};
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
    Stages stages{};
    // The resonance (setQ) may change on a parameter thread while the audio thread runs and retunes:
    // what both sides touch is relaxed atomic.
    kqsp_relaxed<double> f = 0.0;
    kqsp_relaxed<double> fb = 0.0;
    double g = 0.0;
    double f4 = 0.0;
    kqsp_relaxed<double> inputDrive = 2.0; // 2 + 0.75 k, formed when k changes
};

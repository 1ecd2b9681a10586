#pragma once
// "Fuzz" (type 1): drives the band into the stored transfer curve, read with linear interpolation.
// Knob 1 "AMT" sets the drive from 1 to 1 + 10π. Memoryless; audio thread for process.

#include "dsp/kqsp_relaxed.h"
#include "engines/zunDistortEngine.h"
#include "engines/zunFuzzTable.h"

#include "dsp/simd/kqsp_simd.h"

class zunFuzz final : public zunDistortEngine
{
public:
    static constexpr int kTypeId = 1;

    /// The curve at the driven input limited to −1 … +1 (a not-a-number read as 0), times the level.
    /// Audio thread.
    float process(float x) noexcept override;
    void processBlock(float* samples, int count) noexcept override;
    /// With another "Fuzz" on the right, both samples in one step.
    kqsp_simd::f32x4 processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept override;
    /// Knob 1: amount 0..1.
    void setKnob(int knob, float value) noexcept override;
    int typeId() const noexcept override { return kTypeId; }

    float getAmount() const noexcept { return amount; }

private:
    template <int lanes>
    static kqsp_simd::f32x4 position(kqsp_simd::f32x4 x, kqsp_simd::f64x2 drive) noexcept;
    static kqsp_simd::f32x4 shape(kqsp_simd::f32x4 x, kqsp_simd::f64x2 drive) noexcept;
    static kqsp_simd::f32x4 shapePair(kqsp_simd::f32x4 x, kqsp_simd::f64x2 drive) noexcept;
    /// The input multiplier 1 + amount × 10π, in double.
    double drive() const noexcept;

    /// The steps' constants and the curve in double with its last entry repeated, read as memory
    /// operands. Set at load time: seeing the constants, g++ builds each broadcast from a scalar with two
    /// instructions at every step, and in the read-only data they would move the tables behind them.
    struct StepConstants
    {
        kqsp_simd::f64x2 driveRange;
        kqsp_simd::f64x2 one;
        kqsp_simd::f64x2 scale;
        kqsp_simd::f64x2 centre;
        kqsp_simd::f32x4 upperLimit;
        kqsp_simd::f32x4 lowerLimit;
        /// Entry i of the curve converted to double (exact), and entry 512 a copy of entry 511: at
        /// a = +1 the upper neighbour is weighted by f = 0, so either is right, and no index needs a limit.
        double curve[kFuzzTableSize + 1];
    };
    static const StepConstants kStepConstants;

    kqsp_relaxed<float> amount = 0.0f;
    /// The output multiplier; no operation changes it.
    static constexpr double kLevel = 1.0;
    float lastOutput = 0.0f;
};

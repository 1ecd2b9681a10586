#pragma once
// "Clip" (type 4): an amplifier into an asymmetric hard limiter. Knob 1 "GAIN" 1 … 10, knob 2 "LO" the
// negative limit 0 … −1, knob 3 "HI" the positive limit 0 … 1. Memoryless; audio thread for process.

#include "dsp/kqsp_limit.h"
#include "dsp/kqsp_relaxed.h"
#include "engines/zunDistortEngine.h"

class zunClip final : public zunDistortEngine
{
public:
    static constexpr int kTypeId = 4;

    /// gain × x limited to lower … upper. Audio thread.
    float process(float x) noexcept override;
    void processBlock(float* samples, int count) noexcept override;
    /// With another "Clip" on the right, both samples in one step.
    kqsp_simd::f32x4 processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept override;
    /// Knob 1: gain = 9 × value + 1; knob 2: lower limit = −value; knob 3: upper limit = value.
    void setKnob(int knob, float value) noexcept override;
    int typeId() const noexcept override { return kTypeId; }

    float getGain() const noexcept { return gain; }
    float getLowerLimit() const noexcept { return lowerLimit; }
    float getUpperLimit() const noexcept { return upperLimit; }

private:
    /// gain × x limited to lower … upper, for V = float (process) or kqsp_simd::f32x4 (the block and
    /// pair forms, one setting per lane).
    template <typename V> static V clip(V x, V gain, V lower, V upper) noexcept
    {
        return kqsp_limit(kqsp_simd::mul(gain, x), lower, upper);
    }

    kqsp_relaxed<float> upperLimit = 0.9f;
    kqsp_relaxed<float> lowerLimit = -0.9f;
    kqsp_relaxed<float> gain = 1.0f;
    float lastOutput = 0.0f;
};

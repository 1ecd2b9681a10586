#pragma once
// "Saturate" (type 2): the parabolic soft clipper; knob 1 "AMT" sets its drive from 1.5 to 16.5, so
// small signals gain 3 to 33 and the output stays within ±1. Memoryless; audio thread for process.

#include "dsp/kqsp_distort_parabolic.h"
#include "engines/zunDistortEngine.h"

class zunSaturate final : public zunDistortEngine
{
public:
    static constexpr int kTypeId = 2;

    /// Soft clip of drive × x. Audio thread.
    float process(float x) noexcept override { return shaper.process(x); }
    void processBlock(float* samples, int count) noexcept override;
    /// With another "Saturate" on the right, both samples in one step.
    kqsp_simd::f32x4 processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept override;
    /// Knob 1: drive = 15 × value + 1.5.
    void setKnob(int knob, float value) noexcept override;
    int typeId() const noexcept override { return kTypeId; }

    float getDrive() const noexcept { return shaper.getDrive(); }

private:
    kqsp_distort_parabolic shaper;
};

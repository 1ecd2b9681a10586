#pragma once
// "Distort" (type 3): the cubic sigmoid blended with the dry band; knob 1 "AMT" is the wet share, knob 2
// "GAIN" the drive from 1 to 5. With knob 1 at 0 the band passes dry. Memoryless; audio thread.

#include "dsp/kqsp_distort_cubic_sigmoid.h"
#include "engines/zunDistortEngine.h"

class zunDistort final : public zunDistortEngine
{
public:
    static constexpr int kTypeId = 3;

    /// mix × sigmoid(drive × x) + (1 − mix) × x. Audio thread.
    float process(float x) noexcept override { return shaper.process(x); }
    void processBlock(float* samples, int count) noexcept override;
    /// With another "Distort" on the right, both samples in one step.
    kqsp_simd::f32x4 processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept override;
    /// Knob 1: wet share = value; knob 2: drive = 4 × value + 1.
    void setKnob(int knob, float value) noexcept override;
    int typeId() const noexcept override { return kTypeId; }

    float getMix() const noexcept { return shaper.getMix(); }
    float getDrive() const noexcept { return shaper.getDrive(); }

private:
    kqsp_distort_cubic_sigmoid shaper;
};

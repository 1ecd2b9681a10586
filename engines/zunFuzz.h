#pragma once
// "Fuzz" (type 1): drives the band into the stored transfer curve, read with linear interpolation.
// Knob 1 "AMT" sets the drive from 1 to 1 + 10π. Memoryless; audio thread for process.

#include "dsp/kqsp_relaxed.h"
#include "engines/zunDistortEngine.h"

class zunFuzz final : public zunDistortEngine
{
public:
    static constexpr int kTypeId = 1;

    zunFuzz() noexcept : zunDistortEngine(kTypeId) {}

    /// The curve at the driven and limited input, times the level. Audio thread.
    float process(float x) noexcept override;
    void processBlock(float* samples, int count) noexcept override;
    /// Knob 1: amount 0..1.
    void setKnob(int knob, float value) noexcept override;

    float getAmount() const noexcept { return amount; }

private:
    kqsp_relaxed<float> amount = 0.0f;
    float level = 1.0f;
    float lastOutput = 0.0f;
};

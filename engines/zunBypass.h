#pragma once
// "Thru" (type 0): passes the band signal bit for bit; no knobs.

#include "engines/zunDistortEngine.h"

class zunBypass final : public zunDistortEngine
{
public:
    static constexpr int kTypeId = 0;

    /// Returns x unchanged. Audio thread.
    float process(float x) noexcept override { return x; }
    void processBlock(float*, int) noexcept override {}
    /// The pair as it is.
    kqsp_simd::f32x4 processPair(zunDistortEngine&, kqsp_simd::f32x4 samples) noexcept override
    {
        return samples;
    }
    void setKnob(int, float) noexcept override {}
    int typeId() const noexcept override { return kTypeId; }
};

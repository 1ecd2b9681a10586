#pragma once
// The per-band distortion engine interface. The processing frame holds one engine of every type per band
// and channel and calls the current one through this base, once per sample; knob values 0..1 arrive
// through setKnob from parameter changes. Engines are never reset and never clamp knob values. setKnob
// runs on whichever thread changes a parameter while process runs on the audio thread, so the settings
// it writes are relaxed atomics (kqsp_relaxed).

#include "dsp/kqsp_block.h"

#include "dsp/simd/kqsp_simd.h"

/// Knob indices of setKnob: knob 1 is index 0.
enum zunEngineKnob : int
{
    kEngineKnob1 = 0,
    kEngineKnob2 = 1,
    kEngineKnob3 = 2
};

/// Aligned to a cache line, as every engine then is: the six engines a block runs are separate
/// allocations, and an engine of 24 to 56 bytes on 16-byte boundaries would often straddle two lines.
class alignas(64) zunDistortEngine : public kqsp_block
{
public:
    /// Maps a knob value 0..1 to the engine's setting; unused knob indices are ignored.
    virtual void setKnob(int knob, float value) noexcept = 0;
    /// The engine type id 0..7, the row of the engine table.
    virtual int typeId() const noexcept = 0;
    /// count samples in place, in order, each exactly as process gives it: the frame runs a band's engine
    /// over a run of samples at once, one virtual call per run. Engines override it with a loop over their
    /// own process, which the compiler then inlines. Audio thread.
    virtual void processBlock(float* samples, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            samples[i] = process(samples[i]);
    }
    /// One sample through this engine and one through right, the same band's engine of the other channel,
    /// which the frame guarantees to be of this engine's type: each exactly as process gives it, in one
    /// step for both. The samples come and go in lanes 0 (left) and 1 (right), so that a chain of pair
    /// calls ("Series") keeps them in vector values; lanes 2 and 3 carry no meaning (engines may compute
    /// them along). Audio thread.
    virtual kqsp_simd::f32x4 processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept = 0;

protected:
    /// For a pair through a four-lane step: a left and a right setting in the lanes of the two samples,
    /// the idle lanes 0.
    static kqsp_simd::f32x4 pairLanes(float left, float right) noexcept
    {
        return kqsp_simd::interleaveLow(kqsp_simd::first4(left), kqsp_simd::first4(right));
    }
    /// Two samples as a pair, the idle lanes 0.
    static kqsp_simd::f32x4 pairSamples(float left, float right) noexcept
    {
        return kqsp_simd::make4(left, right, 0.0f, 0.0f);
    }
    static float leftLane(kqsp_simd::f32x4 y) noexcept { return kqsp_simd::first(y); }
    static float rightLane(kqsp_simd::f32x4 y) noexcept
    {
        return kqsp_simd::first(kqsp_simd::shuffle<1, 1, 1, 1>(y, y));
    }
};

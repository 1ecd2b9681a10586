#pragma once
// "RingMod" (type 7): a sine oscillator, squared toward a trapezoid by a shape gain into ±1, modulates
// the band. Knob 1 "AMT" the depth (0 passes the band, 1 ring-modulates), knob 2 "FREQ" 40 … 840 Hz,
// knob 3 "SHAPE" the shape gain 1 … 3. The oscillator phase survives engine switches; audio thread.

#include "dsp/kqsp_limit.h"
#include "dsp/kqsp_osc.h"
#include "dsp/kqsp_relaxed.h"
#include "engines/zunDistortEngine.h"

class zunAM final : public zunDistortEngine
{
public:
    static constexpr int kTypeId = 7;

    zunAM() noexcept;

    /// Stores the rate fields and retunes the oscillator, so it keeps its frequency in Hz.
    void setSampleRate(float rateHz) noexcept override;
    /// (amount × modulator + 1 − amount) × x. Audio thread.
    float process(float x) noexcept override;
    void processBlock(float* samples, int count) noexcept override;
    /// With another "RingMod" on the right, both through process without a virtual call.
    kqsp_simd::f32x4 processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept override;
    /// Knob 1: amount; knob 2: oscillator 800 × value + 40 Hz; knob 3: shape gain 2 × value + 1.
    void setKnob(int knob, float value) noexcept override;
    int typeId() const noexcept override { return kTypeId; }

    const kqsp_osc& getOscillator() const noexcept { return oscillator; }
    float getShapeGain() const noexcept { return shapeGain; }
    float getLastModulator() const noexcept { return lastModulator; }

private:
    /// process itself, for the block and pair forms to inline.
    [[gnu::always_inline]] inline float step(float x) noexcept;
    /// The oscillator's tick times the shape gain, limited to lower … upper, for V = float (step) or
    /// kqsp_simd::f32x4 (four ticks in the block form).
    template <typename V> static V shaped(V tick, V gain, V lower, V upper) noexcept
    {
        return kqsp_limit(kqsp_simd::mul(gain, tick), lower, upper);
    }
    /// (depth × modulator + dry) × x in double, dry = 1 − depth, for D = double (step) or
    /// kqsp_simd::f64x2 (two samples in the block and pair forms).
    template <typename D> static D modulate(D x, D modulatorValue, D depth, D dry) noexcept
    {
        using namespace kqsp_simd;
        return mul(add(mul(depth, modulatorValue), dry), x);
    }
    /// processBlock for runs of four samples and more: out of line, so that the short runs of small host
    /// blocks keep a small function.
    [[gnu::noinline]] void processFours(float* samples, int count) noexcept;
    /// step's oscillator tick, shaped and clipped; kept as the last modulator.
    [[gnu::always_inline]] inline float modulator() noexcept;

    float upperLimit = 1.0f;
    float lowerLimit = -1.0f;
    kqsp_relaxed<float> shapeGain = 1.0f;
    float lastModulator = 0.0f;
    kqsp_relaxed<float> amount = 0.0f;
    /// Last: the fields a block reads, the engine's and the oscillator's, fill the engine's first cache
    /// line (engines are line-aligned); the table, which the ticks read only off the sine, follows.
    kqsp_osc oscillator;
};

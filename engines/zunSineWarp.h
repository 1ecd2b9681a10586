#pragma once
// "Warp" (type 5): a sine waveshaper that folds the band. Knob 1 "FREQ" sets k = 0.5 … 4.5 sine cycles
// across the input range −1 … +1: gentle saturation at 0.5, nine folds at 4.5. One sine per sample.

#include "dsp/kqsp_relaxed.h"
#include "dsp/kqsp_sine.h"
#include "engines/zunDistortEngine.h"

#include "dsp/simd/kqsp_simd.h"

class zunSineWarp final : public zunDistortEngine
{
public:
    static constexpr int kTypeId = 5;

    /// sin(x × 2πk) in double, rounded to a float (through the block form's sine, which gives the
    /// library's float). Audio thread.
    float process(float x) noexcept override;
    void processBlock(float* samples, int count) noexcept override;
    /// Both channels' sines in one step.
    kqsp_simd::f32x4 processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept override;
    /// processPair's step with the right channel's "Warp": kqsp_sinOfProductToFloatPair's own steps,
    /// with the rare library path keeping the last outputs out of line: merged into the common path, it
    /// lengthens every step of a 1-frame block.
    [[gnu::always_inline]] kqsp_simd::f32x4 pairStep(zunSineWarp& other, kqsp_simd::f32x4 samples) noexcept
    {
        const kqsp_simd::f64x2 x = kqsp_simd::lowToDouble(samples);
        const kqsp_simd::f64x2 factor = kqsp_simd::make2(angularFactor, other.angularFactor);
        kqsp_simd::f64x2 k;
        const kqsp_simd::f64x2 y = kqsp_sine_detail::nearSine(x, factor, k);
        const int doubtful = kqsp_sine_detail::doubtfulLanes(y, k);
        if (doubtful != 0) [[unlikely]]
            return keepPairFromLibrary(other, y, x, factor, doubtful);
        return keepPair(other, kqsp_simd::toFloat(y));
    }
    /// Knob 1: k = 4 × value + 0.5.
    void setKnob(int knob, float value) noexcept override;
    int typeId() const noexcept override { return kTypeId; }

    float getCycles() const noexcept { return cycles; }
    double getAngularFactor() const noexcept { return angularFactor; }

private:
    /// The pair's two floats (lanes 0 and 1 of y) kept as both engines' last outputs, and returned.
    kqsp_simd::f32x4 keepPair(zunSineWarp& other, kqsp_simd::f32x4 y) noexcept
    {
        lastOutput = leftLane(y);
        other.lastOutput = rightLane(y);
        return y;
    }
    /// The same after the library has decided the doubtful lanes; rarely needed, so out of line.
    [[gnu::noinline, gnu::cold]] kqsp_simd::f32x4 keepPairFromLibrary(zunSineWarp& other, kqsp_simd::f64x2 y,
                                                                      kqsp_simd::f64x2 x,
                                                                      kqsp_simd::f64x2 factor,
                                                                      int doubtful) noexcept;

    static constexpr double kTwoPi = 6.283185307179586476925;

    kqsp_relaxed<float> cycles = 1.0f;
    kqsp_relaxed<double> angularFactor = kTwoPi;
    float lastOutput = 0.0f;
};

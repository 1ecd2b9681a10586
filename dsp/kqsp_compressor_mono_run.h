#pragma once
// One mono run of the compressor through a frame that steps the detector along with its own per-sample
// work (the ladder, whose feedback is one long chain per sample), as kqsp_compressor_run does for both
// forms: the gains four at a time, a group's exponents two samples after its last envelope, its gains two
// more on, the outputs (processFast's samples) four at a time after the run. In mono the ladder's chain
// leaves room beside it, and every instruction of the loop counts: so the envelope and the settings live
// in the run apart from the samples' stores, where the compiler keeps them in registers, the detector
// chooses by a maximum, and four samples go per pass with the groups' work at fixed places. The
// compressor's attack coefficient is above 0 or its inputs are finite (the frame's are: they come from the
// ladder, whose input is clamped), as kqsp_compressor::nextEnvelopeInLane asks. Audio thread.

#include "dsp/kqsp_compressor.h"

#include "dsp/simd/kqsp_simd.h"

class kqsp_compressor_mono_run final
{
public:
    static constexpr int kLongestRun = 32;

    /// A run's samples: the compressor's inputs and, group by group, the envelopes, then their exponents,
    /// then their gains. A local of the frame apart from the run, so that the compiler knows that their
    /// stores leave the run's envelope and settings alone.
    struct Samples
    {
        alignas(16) float inputs[kLongestRun];
        alignas(16) float values[kLongestRun];
    };

    kqsp_compressor_mono_run(kqsp_compressor& compressor, Samples& samples) noexcept
        : compressor(compressor), samples(samples), envelope(kqsp_simd::first4(compressor.getEnvelope())),
          release(kqsp_simd::first4(compressor.getReleaseCoefficient())),
          attack(kqsp_simd::first4(compressor.getAttackCoefficient())),
          inputGains(kqsp_simd::fill4(compressor.getInputGain())),
          outputGains(kqsp_simd::fill4(compressor.getOutputGain()))
    {
    }

    /// The detector's steps of a run of count samples (1..kLongestRun), with the gains of the groups due
    /// between them: input(i) gives sample i's compressor input in lane 0 (the other lanes are not read),
    /// called for i = 0, 1, 2, ... in turn. Four samples per pass, so that the groups' work sits at fixed
    /// places and costs no test of the sample's position.
    template <class Input> [[gnu::always_inline]] void steps(int count, Input&& input) noexcept
    {
        static_assert(kExponentsLag == kGroup + 1 && kPowersLag == kGroup + 3);
        int i = 0;
        for (; i + kGroup <= count; i += kGroup)
        {
            detect(i, input(i));
            detect(i + 1, input(i + 1));
            if (i >= kGroup) compressor.exponentsOfFour(samples.values + i - kGroup);
            detect(i + 2, input(i + 2));
            detect(i + 3, input(i + 3));
            if (i >= kGroup) kqsp_compressor::powersOfFour(samples.values + i - kGroup);
        }
        for (; i < count; ++i)
        {
            detect(i, input(i));
            if (i == count - count % kGroup + 1 && i >= kExponentsLag)
                compressor.exponentsOfFour(samples.values + i - kExponentsLag);
        }
    }

    /// The remaining gains of a run of count samples (1..kLongestRun), then the outputs: groupOut(first,
    /// outputs) receives those of samples first..first+3 group by group, the last group's lanes beyond
    /// the run formed of zero inputs. Hands the envelope back to the compressor.
    template <class GroupOut> [[gnu::always_inline]] void finish(int count, GroupOut&& groupOut) noexcept
    {
        const float last = kqsp_simd::first(envelope);
        for (int i = count; i % kGroup != 0; ++i)
        {
            samples.values[i] = last;
            samples.inputs[i] = 0.0f;
        }
        for (int g = groupsDone(count, kExponentsLag); g < count; g += kGroup)
            compressor.exponentsOfFour(samples.values + g);
        for (int g = groupsDone(count, kPowersLag); g < count; g += kGroup)
            kqsp_compressor::powersOfFour(samples.values + g);
        for (int g = 0; g < count; g += kGroup)
        {
            groupOut(g, kqsp_compressor::monoOutput(kqsp_simd::load4(samples.inputs + g),
                                                    kqsp_simd::load4(samples.values + g), inputGains,
                                                    outputGains));
        }
        compressor.setEnvelope(last);
    }

    /// After finish: the output of sample i, as processFast gives it.
    float output(int i) const noexcept { return compressor.mono(samples.inputs[i], samples.values[i]); }

private:
    static constexpr int kGroup = 4;
    static_assert(kLongestRun % kGroup == 0); // finish fills the last group up within the arrays
    // The steps at which a group's work is due, counted from its first sample: its exponents two samples
    // after its last envelope, its gains two more on.
    static constexpr int kExponentsLag = kGroup + kGroup / 2 - 1;
    static constexpr int kPowersLag = kExponentsLag + kGroup / 2;

    static constexpr bool due(int i, int lag) noexcept { return i >= lag && (i - lag) % kGroup == 0; }
    /// The groups of a run of count samples whose work step() has done: those due at step count - 1 or
    /// earlier.
    static constexpr int groupsDone(int count, int lag) noexcept
    {
        return count > lag ? ((count - 1 - lag) / kGroup + 1) * kGroup : 0;
    }

    [[gnu::always_inline]] void detect(int i, kqsp_simd::f32x4 x) noexcept
    {
        kqsp_simd::storeFirst(samples.inputs + i, x);
        envelope = kqsp_compressor::nextEnvelopeInLane(envelope, magnitude(x), release, attack);
        kqsp_simd::storeFirst(samples.values + i, envelope);
    }

    /// monoMagnitude of lane 0.
    [[gnu::always_inline]] kqsp_simd::f32x4 magnitude(kqsp_simd::f32x4 x) const noexcept
    {
        return kqsp_simd::andNot(kqsp_simd::first4(-0.0f), kqsp_simd::mulFirst(inputGains, x));
    }

    kqsp_compressor& compressor;
    Samples& samples;
    kqsp_simd::f32x4 envelope;              // in lane 0, as the detector's coefficients
    const kqsp_simd::f32x4 release, attack; // the detector's coefficients
    const kqsp_simd::f32x4 inputGains, outputGains;
};

#pragma once
// Feed-forward hard-knee peak compressor at the end of the signal path, one for both channels. Gains and
// threshold in dB, times in seconds; the detector is a linear peak follower that starts at full scale.
// Audio thread; the setters ignore unchanged values, so re-applying them every control tick is free.

#include "dsp/kqsp_dynamics.h"
#include "dsp/kqsp_level_math.h"
#include "dsp/kqsp_level_runs.h"

#include <algorithm>
#include <cmath>

class kqsp_compressor final : public kqsp_dynamics
{
public:
    kqsp_compressor() noexcept;

    /// Detector back to full scale (0 dBFS): the first moments after a reset are reduced.
    void reset() noexcept override { envelope = fullScale; }
    /// Stores the rate in Hz and recomputes the attack and release coefficients for it.
    void setSampleRate(float rateHz) noexcept override;
    /// One mono sample. Audio thread.
    float process(float x) noexcept override { return processWith<false>(x); }
    void setRatio(float newRatio) noexcept override;
    void setThreshold(float thresholdDb) noexcept override;
    void setInputGain(float gainDb) noexcept override;
    void setOutputGain(float gainDb) noexcept override;
    void setAttack(float seconds) noexcept override;
    void setRelease(float seconds) noexcept override;
    void processStereo(float left, float right, float& outLeft, float& outRight) noexcept override
    {
        processStereoWith<false>(left, right, outLeft, outRight);
    }

    /// The same samples as process and processStereo, with the level and the gain formed by
    /// kqsp_levelDb and kqsp_powerOfTen (the same floats as the library's log10 and pow, at a fraction of
    /// their cost). The frame's choice; the plain forms stay the reference. Audio thread.
    [[gnu::always_inline]] float processFast(float x) noexcept { return processWith<true>(x); }
    [[gnu::always_inline]] void processStereoFast(float left, float right, float& outLeft,
                                                  float& outRight) noexcept
    {
        processStereoWith<true>(left, right, outLeft, outRight);
    }

    /// The run form, for a frame that advances the detector along with its own per-sample work and
    /// forms the gains afterwards: the detector's next envelope after envelope env and magnitude |c|, and
    /// the detector's envelope taken from and handed back to the compressor around the run.
    float nextEnvelope(float env, float magnitude) const noexcept
    {
        env = env - env * releaseCoefficient;
        return magnitude > env ? env + (magnitude - env) * attackCoefficient : env;
    }
    /// nextEnvelope with the attack chosen by a mask rather than a branch: in a frame whose samples wait
    /// on a long chain (the ladders'), a mispredicted branch throws away the work queued behind it, and
    /// the comparison of noise against its envelope is a coin toss. The same floats.
    float nextEnvelopeByMask(float env, float magnitude) const noexcept
    {
        env = env - env * releaseCoefficient;
        const float attacked = env + (magnitude - env) * attackCoefficient;
        const kqsp_simd::f32x4 released = kqsp_simd::first4(env);
        const kqsp_simd::f32x4 rising =
            kqsp_simd::greaterFirst(kqsp_simd::first4(magnitude), released); // a not-a-number: released
        return kqsp_simd::first(kqsp_simd::bitOr(kqsp_simd::bitAnd(rising, kqsp_simd::first4(attacked)),
                                                 kqsp_simd::andNot(rising, released)));
    }
    /// nextEnvelope in lane 0 of each argument (the other lanes are not read), the coefficients given,
    /// for a frame that keeps the envelope and copies of the coefficients in vector registers. The choice
    /// is the larger of the released and the attacked envelope: with an attack coefficient of at least 0,
    /// the attacked one lies above the released one only when the magnitude does, and equals it otherwise
    /// or is below, and a not-a-number magnitude leaves the released one, as the comparison does. The
    /// same floats for a finite or not-a-number magnitude, or any magnitude with an attack coefficient
    /// above 0 (an infinite rise times 0 would attack with a not-a-number). No branch for noise to
    /// mispredict, and one step on the envelope's chain.
    [[gnu::always_inline]] static kqsp_simd::f32x4 nextEnvelopeInLane(kqsp_simd::f32x4 env,
                                                                      kqsp_simd::f32x4 magnitude,
                                                                      kqsp_simd::f32x4 release,
                                                                      kqsp_simd::f32x4 attack) noexcept
    {
        env = kqsp_simd::subFirst(env, kqsp_simd::mulFirst(env, release));
        const kqsp_simd::f32x4 attacked =
            kqsp_simd::addFirst(env, kqsp_simd::mulFirst(kqsp_simd::subFirst(magnitude, env), attack));
        return kqsp_simd::maximumFirst(attacked, env); // the second operand where either is a not-a-number
    }
    void setEnvelope(float env) noexcept { envelope = env; }
    /// The gains of four envelopes, in place, in two steps: the exponents of ten (reduction / 20) from
    /// the envelopes, then the gains from the exponents. The same floats as the fast per-sample forms. The
    /// detector's recursion is short, but a sample's level and gain are long chains; a frame that steps
    /// the detector along with its other per-sample work takes them four at a time here, in vector lanes
    /// (kqsp_level_runs.h), while its next samples run (kqsp_compressor_run). Audio thread.
    [[gnu::always_inline]] void exponentsOfFour(float* envelopesInExponentsOut) const noexcept
    {
        const kqsp_simd::f32x4 env = kqsp_simd::loadUnaligned4(envelopesInExponentsOut);
        if (allQuiet(env))
            kqsp_simd::storeUnaligned4(envelopesInExponentsOut, kqsp_simd::zero4());
        else
            kqsp_simd::storeUnaligned4(envelopesInExponentsOut, exponentOfLevel(env, FastLevel{}));
    }
    [[gnu::always_inline]] static void powersOfFour(float* exponentsInGainsOut) noexcept
    {
        const kqsp_simd::f32x4 q = kqsp_simd::loadUnaligned4(exponentsInGainsOut);
        if (allUnreduced(q))
            kqsp_simd::storeUnaligned4(exponentsInGainsOut, kqsp_simd::fill4(1.0f));
        else
            kqsp_simd::storeUnaligned4(exponentsInGainsOut, kqsp_powerOfTenFour(q));
    }

    /// The output of a mono sample x of level-scaled input c = inputGain * x, given its gain.
    float mono(float x, float gain) const noexcept { return monoOutput(x, gain, inputGain, outputGain); }
    /// mono for V = float or kqsp_simd::f32x4 (four samples, each with its own gain), the gains given.
    template <typename V> static V monoOutput(V x, V gain, V inGain, V outGain) noexcept
    {
        return kqsp_simd::mul(gain, kqsp_simd::mul(outGain, kqsp_simd::mul(inGain, x)));
    }
    /// The magnitude the detector takes for a mono sample.
    float monoMagnitude(float x) const noexcept { return std::fabs(inputGain * x); }
    /// The magnitude the detector takes for a stereo pair: the larger channel.
    float stereoMagnitude(float left, float right) const noexcept
    {
        return std::max(std::fabs(inputGain * left), std::fabs(inputGain * right));
    }
    /// The output of one channel of a stereo sample x, given the pair's gain.
    float stereo(float x, float gain) const noexcept { return inputGain * x * gain * outputGain; }
    /// The gain of the fast forms for envelope env, for a frame that forms it ahead of the sample
    /// (kqsp_compressor_ahead).
    float gainFast(float env) const noexcept { return gainOf<true>(env); }
    /// gainFast in two steps, for a frame that places them apart: the exponent of ten of envelope env
    /// (0 below the threshold), then the gain of an exponent (exactly 1 for 0, as 10^0 is). The same
    /// float as gainFast.
    float exponentFast(float env) const noexcept { return exponentOf(env, FastLevel{}); }
    static float gainOfExponentFast(float q) noexcept { return gainOfExponent(q, FastPower{}); }

    float getEnvelope() const noexcept { return envelope; }
    float getAttackSeconds() const noexcept { return attackTime; }
    float getReleaseSeconds() const noexcept { return releaseTime; }
    float getRatio() const noexcept { return ratio; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    float getInputGain() const noexcept { return inputGain; }
    float getOutputGain() const noexcept { return outputGain; }

private:
    static constexpr float fullScale = 1.0f;
    static constexpr float envelopeFloor = 1e-05f; // -100 dB

    template <bool fast> [[gnu::always_inline]] float processWith(float x) noexcept
    {
        return mono(x, detect<fast>(monoMagnitude(x)));
    }
    template <bool fast>
    [[gnu::always_inline]] void processStereoWith(float left, float right, float& outLeft,
                                                  float& outRight) noexcept
    {
        const float gain = detect<fast>(stereoMagnitude(left, right));
        outLeft = stereo(left, gain);
        outRight = stereo(right, gain);
    }

    /// Advances the detector with the magnitude |c| and returns the linear gain for this sample, the
    /// level and gain by the library's log10 and pow or by their fast forms (the same floats).
    template <bool fast> [[gnu::always_inline]] float detect(float magnitude) noexcept
    {
        const float env = nextEnvelope(envelope, magnitude);
        envelope = env;
        return gainOf<fast>(env);
    }

    template <bool fast> [[gnu::always_inline]] float gainOf(float env) const noexcept
    {
        if constexpr (fast)
            return gainOfExponent(exponentOf(env, FastLevel{}), FastPower{});
        else
            return gainOfExponent(exponentOf(env, LibraryLevel{}), LibraryPower{});
    }

    // The level in dB and the power of ten: the fast forms (the library's floats, for one sample or four
    // lanes) and the library's own, which the fast forms are held to.
    struct FastLevel
    {
        [[gnu::always_inline]] float operator()(float e) const noexcept { return kqsp_levelDb(e); }
        [[gnu::always_inline]] kqsp_simd::f32x4 operator()(kqsp_simd::f32x4 e) const noexcept
        {
            return kqsp_levelDbFour(e);
        }
    };
    struct FastPower
    {
        [[gnu::always_inline]] float operator()(float q) const noexcept { return kqsp_powerOfTen(q); }
        [[gnu::always_inline]] kqsp_simd::f32x4 operator()(kqsp_simd::f32x4 q) const noexcept
        {
            return kqsp_powerOfTenFour(q);
        }
    };
    struct LibraryLevel
    {
        float operator()(float e) const noexcept
        {
            return static_cast<float>(20.0 * std::log10(static_cast<double>(e)));
        }
    };
    struct LibraryPower
    {
        float operator()(float q) const noexcept
        {
            return static_cast<float>(std::pow(10.0, static_cast<double>(q)));
        }
    };

    // The gain computer, written once for V = float (one envelope) and kqsp_simd::f32x4 (four), with the
    // level and power given. The skips test all lanes at once, and the four-lane forms store in each
    // branch of them.

    /// True when every envelope lies below quietEnvelope, which lies safely under the envelope whose level
    /// reaches the threshold: skipping the level there changes no bit. A not-a-number is not quiet.
    template <typename V> [[gnu::always_inline]] bool allQuiet(V env) const noexcept
    {
        return kqsp_simd::allSet(kqsp_simd::less(env, kqsp_simd::fillAs<V>(quietEnvelope)));
    }
    /// The gain's exponent of ten, reduction / 20, of envelopes env: their level, of the envelope floored
    /// at -100 dB (a not-a-number passes, as the maximum's second operand), reduced by the slope above the
    /// threshold and 0 below it. A quiet lane among others has a level below the threshold.
    template <typename V, typename Level>
    [[gnu::always_inline]] V exponentOfLevel(V env, Level levelDb) const noexcept
    {
        using namespace kqsp_simd;
        const V level = levelDb(maximum(fillAs<V>(envelopeFloor), env));
        const V threshold = fillAs<V>(thresholdUsed);
        const V reduction =
            zeroWhere(greater(threshold, level), mul(fillAs<V>(slope), sub(level, threshold)));
        return div(reduction, fillAs<V>(20.0f));
    }
    template <typename V, typename Level>
    [[gnu::always_inline]] V exponentOf(V env, Level levelDb) const noexcept
    {
        if (allQuiet(env)) return kqsp_simd::fillAs<V>(0.0f);
        return exponentOfLevel(env, levelDb);
    }
    /// True when every exponent is 0: 10^0 is exactly 1, so unreduced samples need no power.
    template <typename V> [[gnu::always_inline]] static bool allUnreduced(V q) noexcept
    {
        return kqsp_simd::allSet(kqsp_simd::equal(q, kqsp_simd::fillAs<V>(0.0f)));
    }
    template <typename V, typename Power>
    [[gnu::always_inline]] static V gainOfExponent(V q, Power powerOfTen) noexcept
    {
        if (allUnreduced(q)) return kqsp_simd::fillAs<V>(1.0f);
        return powerOfTen(q);
    }

    void updateQuietEnvelope() noexcept;

    float ratio = 2.0f;
    float threshold = -10.0f;
    float attackTime = 10.0f;
    float releaseTime = 100.0f;
    float inputGainDb = 0.0f;
    float outputGainDb = 0.0f;
    float thresholdUsed = -10.0f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float inputGain = 1.0f;
    float outputGain = 1.0f;
    float envelope = fullScale;
    float slope = 0.0f;         // 1 / ratio - 1, formed when the ratio changes
    float quietEnvelope = 0.0f; // below it the level is certainly under thresholdUsed
};

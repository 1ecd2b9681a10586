#pragma once
// Feed-forward hard-knee peak compressor at the end of the signal path, one for both channels. Gains and
// threshold in dB, times in seconds; the detector is a linear peak follower that starts at full scale.
// Audio thread; the setters ignore unchanged values, so re-applying them every control tick is free.

#include "dsp/kqsp_dynamics.h"
#include "dsp/kqsp_level_math.h"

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
    float processFast(float x) noexcept { return processWith<true>(x); }
    void processStereoFast(float left, float right, float& outLeft, float& outRight) noexcept
    {
        processStereoWith<true>(left, right, outLeft, outRight);
    }

    float getEnvelope() const noexcept { return envelope; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    float getInputGain() const noexcept { return inputGain; }
    float getOutputGain() const noexcept { return outputGain; }

private:
    static constexpr float fullScale = 1.0f;
    static constexpr float envelopeFloor = 1e-05f; // -100 dB

    template <bool fast> float processWith(float x) noexcept
    {
        const float c = inputGain * x;
        const float gain = detect<fast>(std::fabs(c));
        return gain * (outputGain * c);
    }
    template <bool fast>
    void processStereoWith(float left, float right, float& outLeft, float& outRight) noexcept
    {
        const float cL = inputGain * left;
        const float cR = inputGain * right;
        const float gain = detect<fast>(std::max(std::fabs(cL), std::fabs(cR)));
        outLeft = cL * gain * outputGain;
        outRight = cR * gain * outputGain;
    }

    /// Advances the detector with the magnitude |c| and returns the linear gain for this sample, the
    /// level and gain by the library's log10 and pow or by their fast forms (the same floats).
    template <bool fast> float detect(float magnitude) noexcept
    {
        float env = envelope;
        env = env - env * releaseCoefficient;
        env = magnitude > env ? env + (magnitude - env) * attackCoefficient : env;
        envelope = env;
        // Below the threshold the reduction is 0 and its gain exactly 1; quietEnvelope lies safely under
        // the envelope whose level reaches the threshold, so skipping the logarithm there changes no bit.
        if (env < quietEnvelope) return 1.0f;
        const float floored = std::max(env, envelopeFloor);
        const float level = fast ? kqsp_levelDb(floored)
                                 : static_cast<float>(20.0 * std::log10(static_cast<double>(floored)));
        const float reduction = thresholdUsed > level ? 0.0f : slope * (level - thresholdUsed);
        const float q = reduction / 20.0f;
        return fast ? kqsp_powerOfTen(q) : static_cast<float>(std::pow(10.0, static_cast<double>(q)));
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

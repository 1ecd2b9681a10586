#pragma once
// One sample of the compressor for a frame whose sample arrives at the end of a long chain (small host
// blocks with engines, where the chain of one sample is all the processor has to work on): most samples
// leave the envelope where its release takes it, so the gain of that envelope is formed ahead, while the
// chain runs, and only a sample that raises the envelope waits for a gain of its own. The gains are the
// compressor's own, so the samples are those of processStereoFast / processFast. Audio thread.

#include "dsp/kqsp_compressor.h"

class kqsp_compressor_ahead final
{
public:
    /// Reads the envelope and forms the gain of the released one; nothing else may touch the compressor
    /// until gain is called.
    void prepare(const kqsp_compressor& compressor) noexcept
    {
        prepareExponent(compressor);
        prepareGain();
    }
    /// prepare in two steps, for a frame that places them apart in its chain: the released envelope and
    /// its exponent of ten, then its gain.
    void prepareExponent(const kqsp_compressor& compressor) noexcept
    {
        envelope = compressor.getEnvelope();
        held = compressor.nextEnvelope(envelope, 0.0f); // a magnitude of 0 never raises it
        heldExponent = compressor.exponentFast(held);
    }
    void prepareGain() noexcept { heldGain = kqsp_compressor::gainOfExponentFast(heldExponent); }

    /// After prepare: steps the compressor's detector with the sample's magnitude (monoMagnitude or
    /// stereoMagnitude) and returns the sample's gain. An envelope equal to the released one has its
    /// gain, whichever way it got there.
    float gain(kqsp_compressor& compressor, float magnitude) const noexcept
    {
        const float env = compressor.nextEnvelope(envelope, magnitude);
        compressor.setEnvelope(env);
        return env == held ? heldGain : compressor.gainFast(env);
    }

private:
    float envelope = 0.0f;
    float held = 0.0f;
    float heldExponent = 0.0f;
    float heldGain = 0.0f;
};

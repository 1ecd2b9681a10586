#pragma once
// One run of the compressor through a frame that steps the detector along with its own per-sample work
// (the ladders, whose feedback is one long chain per sample): the detector's recursion is short, but a
// sample's level and gain are long chains that wait only on its own envelope. So the gains go four at a
// time: two samples after a group's last envelope its exponents (kqsp_compressor::exponentsOfFour), two
// more samples on its gains (powersOfFour). Placed between the samples in these two halves, the work
// enters the processor a little at a time, and the frame's next samples keep their chains going beside
// it. The samples are those of processFast / processStereoFast. Audio thread.

#include "dsp/kqsp_compressor.h"

class kqsp_compressor_run final
{
public:
    static constexpr int kLongestRun = 32;

    explicit kqsp_compressor_run(kqsp_compressor& compressor) noexcept
        : compressor(compressor), envelope(compressor.getEnvelope())
    {
    }

    /// The detector's step for sample i of the run (0, 1, 2, ... in turn), with its magnitude
    /// (monoMagnitude or stereoMagnitude).
    [[gnu::always_inline]] void step(int i, float magnitude) noexcept
    {
        envelope = compressor.nextEnvelopeByMask(envelope, magnitude);
        values[i] = envelope;
        // Two samples after a group's last envelope its exponents, two more on its gains.
        if (i % kGroup == kGroup / 2 - 1 && i >= kGroup + kGroup / 2 - 1)
            compressor.exponentsOfFour(values + i - (kGroup + kGroup / 2 - 1));
        if (i % kGroup == kGroup - 1 && i >= 2 * kGroup - 1)
            kqsp_compressor::powersOfFour(values + i - (2 * kGroup - 1));
    }

    /// The remaining gains of a run of count samples, the last group filled up with copies of the last
    /// envelope; hands the envelope back to the compressor. gain(i) is then the gain of sample i.
    void finish(int count) noexcept
    {
        for (int i = count; i % kGroup != 0; ++i)
            values[i] = envelope;
        // The groups step() has taken: exponents of those ending at least two samples before the run's
        // end, gains of those ending at least four before.
        const int exponentsDone = count >= kGroup + kGroup / 2 ? (count - kGroup / 2) / kGroup * kGroup : 0;
        const int powersDone = count >= 2 * kGroup ? (count - kGroup) / kGroup * kGroup : 0;
        for (int g = exponentsDone; g < count; g += kGroup)
            compressor.exponentsOfFour(values + g);
        for (int g = powersDone; g < count; g += kGroup)
            kqsp_compressor::powersOfFour(values + g);
        compressor.setEnvelope(envelope);
    }

    float gain(int i) const noexcept { return values[i]; }

private:
    static constexpr int kGroup = 4;

    kqsp_compressor& compressor;
    float envelope;
    alignas(16) float values[kLongestRun]; // the envelopes, then group by group exponents and gains
};

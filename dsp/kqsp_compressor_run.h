#pragma once
// One run of the compressor through a frame that steps the detector along with its own per-sample work
// (the ladders, whose feedback is one long chain per sample): the detector's recursion is short, but a
// sample's level and gain are long chains that wait only on its own envelope. So the gains go four at a
// time (kqsp_compressor::gainsOfFour), each group one group behind the detector, and the processor works
// on them while the next samples' chains run. The samples are those of processFast / processStereoFast.
// Audio thread.

#include "dsp/kqsp_compressor.h"

class kqsp_compressor_run final
{
public:
    static constexpr int kLongestRun = 32;

    explicit kqsp_compressor_run(kqsp_compressor& compressor) noexcept
        : compressor(compressor), envelope(compressor.getEnvelope())
    {
    }

    /// The detector's step for the next sample, with its magnitude (monoMagnitude or stereoMagnitude).
    [[gnu::always_inline]] void step(float magnitude) noexcept
    {
        envelope = compressor.nextEnvelope(envelope, magnitude);
        values[count++] = envelope;
        if (count - nextGroup == 2 * kGroup)
        {
            compressor.gainsOfFour(values + nextGroup);
            nextGroup += kGroup;
        }
    }

    /// The remaining gains, the last group filled up with copies of the last envelope; hands the
    /// envelope back to the compressor. gain(i) is then the gain of the run's sample i.
    void finish() noexcept
    {
        for (int i = count; i % kGroup != 0; ++i)
            values[i] = envelope;
        for (; nextGroup < count; nextGroup += kGroup)
            compressor.gainsOfFour(values + nextGroup);
        compressor.setEnvelope(envelope);
    }

    float gain(int i) const noexcept { return values[i]; }

private:
    static constexpr int kGroup = 4;

    kqsp_compressor& compressor;
    float envelope;
    int count = 0;
    int nextGroup = 0;
    alignas(16) float values[kLongestRun]; // the envelopes, then group by group the gains
};

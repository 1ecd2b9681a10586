#pragma once
// Both crossovers of one channel for the mono form, each split's two stages in one cascade lane set
// (kqsp_biquad_lanes::cascade): one vector step per split and sample, where the stereo layout takes two
// half-used ones. The second stages run one sample behind the first, and the high split, fed by the low
// split's upper output, one more behind, so each step yields the bands of the sample two steps back.
// A run therefore takes one step more per split (a first-stage-only step at its start, a second-stage-only
// one at its end), which start and the two finish calls add, leaving every section exactly where the
// sample-by-sample split leaves it. Audio thread.

#include "dsp/kqsp_biquad_lanes.h"

#include <emmintrin.h>

class zunMonoSplits final
{
public:
    /// One sample's three bands, before the band gains.
    struct Bands
    {
        float low, mid, high;
    };

    /// Takes lanes 0 and 1 (the left channel) of the four stage sets of the stereo layout.
    zunMonoSplits(const kqsp_biquad_lanes& lowFirst, const kqsp_biquad_lanes& lowSecond,
                  const kqsp_biquad_lanes& highFirst, const kqsp_biquad_lanes& highSecond) noexcept
        : lowSplit(kqsp_biquad_lanes::cascade(lowFirst, lowSecond)),
          highSplit(kqsp_biquad_lanes::cascade(highFirst, highSecond))
    {
    }

    /// Hands the sections' state back to the left lanes of the stage sets; the right lanes stay.
    void handBack(kqsp_biquad_lanes& lowFirst, kqsp_biquad_lanes& lowSecond, kqsp_biquad_lanes& highFirst,
                  kqsp_biquad_lanes& highSecond) const noexcept
    {
        lowSplit.uncascade(lowFirst, lowSecond);
        highSplit.uncascade(highFirst, highSecond);
    }

    /// The first two samples of a run (its at least two samples); no bands come out yet.
    void start(float x0, float x1) noexcept
    {
        firstStageOnly(lowSplit, broadcast(x0));
        lowOut = lowSplit.processCascade(broadcast(x1));
        firstStageOnly(highSplit, upperOf(lowOut));
        takeLowOut();
    }

    /// The next sample in, the bands of the sample two before it out.
    Bands step(float x) noexcept
    {
        lowOut = lowSplit.processCascade(broadcast(x));
        return highStep(highSplit.processCascade(upperOf(lowOut)));
    }

    /// After the run's last sample x: the bands of the sample before x.
    Bands finishSecondLast() noexcept
    {
        lowOut = secondStageOnly(lowSplit);
        return highStep(highSplit.processCascade(upperOf(lowOut)));
    }

    /// After finishSecondLast: the bands of the run's last sample.
    Bands finishLast() noexcept { return highStep(secondStageOnly(highSplit)); }

    /// After finishLast: the largest band magnitudes of the run.
    Bands peaks() const noexcept { return {lane<3>(lowPeaks), lane<3>(highPeaks), lane<2>(highPeaks)}; }
    /// After finishLast: the low split's upper output of the run's last sample.
    float lastUpper() const noexcept { return lane<2>(lowOut); }

private:
    static __m128 broadcast(float x) noexcept { return _mm_set1_ps(x); }
    /// Lane 2 of a low split step, its second high-pass stage: the upper part, the high split's input.
    static __m128 upperOf(__m128 out) noexcept { return _mm_shuffle_ps(out, out, _MM_SHUFFLE(2, 2, 2, 2)); }
    template <int index> static float lane(__m128 v) noexcept
    {
        return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(index, index, index, index)));
    }
    static __m128 magnitude(__m128 v) noexcept { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }
    /// max(|v|, peak) per lane; a not-a-number leaves the peak as it was, as std::max(peak, |v|) does.
    static __m128 raise(__m128 peak, __m128 v) noexcept { return _mm_max_ps(magnitude(v), peak); }

    /// A step of the first stage alone: the second stage has already taken the sample before.
    static void firstStageOnly(kqsp_biquad_lanes& split, __m128 x) noexcept
    {
        const kqsp_biquad_lanes before = split;
        split.processCascade(x);
        split.keep(before, _mm_castsi128_ps(_mm_setr_epi32(0, 0, -1, -1)));
    }
    /// A step of the second stage alone: the first stage has no sample left in this run.
    static __m128 secondStageOnly(kqsp_biquad_lanes& split) noexcept
    {
        const kqsp_biquad_lanes before = split;
        const __m128 out = split.processCascade(_mm_setzero_ps());
        split.keep(before, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, 0, 0)));
        return out;
    }

    /// The low band of the low split's step waits one step for the high split's bands of its sample.
    void takeLowOut() noexcept
    {
        lowPeaks = raise(lowPeaks, lowOut);
        pendingLow = lane<3>(lowOut);
    }
    Bands highStep(__m128 highOut) noexcept
    {
        highPeaks = raise(highPeaks, highOut);
        const Bands bands{pendingLow, lane<3>(highOut), lane<2>(highOut)};
        takeLowOut();
        return bands;
    }

    kqsp_biquad_lanes lowSplit, highSplit;
    __m128 lowOut = _mm_setzero_ps();    ///< the low split's last step: its lanes 2 and 3 upper and low
    __m128 lowPeaks = _mm_setzero_ps();  ///< lane 3: the low band's largest magnitude
    __m128 highPeaks = _mm_setzero_ps(); ///< lanes 2 and 3: the high and mid bands'
    float pendingLow = 0.0f;
};

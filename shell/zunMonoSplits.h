#pragma once
// Both crossovers of one channel for the mono form, each split's two stages in one cascade lane set
// (kqsp_biquad_lanes::cascade): one vector step per split and sample, where the stereo layout takes two
// half-used ones. The second stages run two samples behind the first, on the first stage's outputs of
// two steps back: fed from the step just before, the hand-over between the stages would be part of the
// loop-carried chain, while two steps back it overlaps the next step and only each section's own
// recursion is left. The high split, fed by the low split's upper
// output, runs two more samples behind, so each step yields the bands of the sample kLag steps back.
// A run therefore takes two more steps per split (first-stage-only steps at its start, second-stage-only
// ones at its end), which start and finish add, leaving every section exactly where the sample-by-sample
// split leaves it. Audio thread.

#include "dsp/kqsp_biquad_lanes.h"

#include "dsp/simd/kqsp_simd.h"

class zunMonoSplits final
{
public:
    /// One sample's three bands, before the band gains.
    struct Bands
    {
        float low, mid, high;
    };
    /// Steps from a sample going in to its bands coming out; also the shortest run.
    static constexpr int kLag = 4;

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

    /// The first kLag samples of a run (of at least kLag); no bands come out yet.
    [[gnu::always_inline]] void start(float x0, float x1, float x2, float x3) noexcept
    {
        advance<kFirstOnly>(lowSplit, low, inputOf(x0));
        advance<kFirstOnly>(lowSplit, low, inputOf(x1));
        advance<kBoth>(lowSplit, low, inputOf(x2));
        advance<kFirstOnly>(highSplit, high, upperInput());
        advance<kBoth>(lowSplit, low, inputOf(x3));
        advance<kFirstOnly>(highSplit, high, upperInput());
    }

    /// The next sample in, the bands of the sample kLag before it out.
    [[gnu::always_inline]] Bands step(float x) noexcept
    {
        const kqsp_simd::f32x4 lowBands =
            low.older; // the low split's step of two before, which this step replaces
        advance<kBoth>(lowSplit, low, inputOf(x));
        advance<kBoth>(highSplit, high, upperInput());
        return bandsOf(lowBands);
    }

    /// After the run's last sample x, drain step k (0, 1, 2 and 3 in turn): the bands of the sample
    /// kLag - 1 - k before x.
    template <int k> [[gnu::always_inline]] Bands finish() noexcept
    {
        static_assert(k >= 0 && k < kLag);
        const kqsp_simd::f32x4 lowBands = low.older;
        if constexpr (k < 2)
        {
            advance<kSecondOnly>(lowSplit, low, inputOf(0.0f));
            advance<kBoth>(highSplit, high, upperInput());
        }
        else
        {
            low.older = low.last; // the low split has no step left; its outputs move on for the low band
            advance<kSecondOnly>(highSplit, high, upperInput());
        }
        return bandsOf(lowBands);
    }

    /// After the last finish: the largest band magnitudes of the run.
    Bands peaks() const noexcept { return {lane<0>(lowPeaks), lane<0>(highPeaks), lane<1>(highPeaks)}; }

private:
    enum Stages
    {
        kFirstOnly,  ///< the second stage has taken every first-stage output of the run so far
        kBoth,       ///< the first stage takes a sample, the second the first's output of two steps back
        kSecondOnly, ///< the first stage has no sample left in this run
    };

    /// A split's last two step outputs: lanes 3 and 2 of `older` are the second stage's next input.
    struct History
    {
        kqsp_simd::f32x4 last = kqsp_simd::zero4();
        kqsp_simd::f32x4 older = kqsp_simd::zero4();
    };

    template <int index> static float lane(kqsp_simd::f32x4 v) noexcept
    {
        return kqsp_simd::first(kqsp_simd::shuffle<index, index, index, index>(v, v));
    }
    static kqsp_simd::f32x4 magnitude(kqsp_simd::f32x4 v) noexcept
    {
        return kqsp_simd::andNot(kqsp_simd::fill4(-0.0f), v);
    }
    /// max(|v|, peak) per lane; a not-a-number leaves the peak as it was, as std::max(peak, |v|) does.
    static kqsp_simd::f32x4 raise(kqsp_simd::f32x4 peak, kqsp_simd::f32x4 v) noexcept
    {
        return kqsp_simd::maximum(magnitude(v), peak);
    }

    /// The low split's step input: the first stage's low and high outputs of two steps back in lanes 0
    /// and 1 (the second stage's low and high path), x in lanes 2 and 3.
    [[gnu::always_inline]] kqsp_simd::f32x4 inputOf(float x) const noexcept
    {
        return kqsp_simd::shuffle<3, 2, 0, 0>(low.older, kqsp_simd::first4(x));
    }
    /// The high split's: its own first stage's outputs of two steps back in lanes 0 and 1, the low
    /// split's last upper output (its lane 1, the second high-pass stage) in lanes 2 and 3.
    [[gnu::always_inline]] kqsp_simd::f32x4 upperInput() const noexcept
    {
        return kqsp_simd::shuffle<3, 2, 1, 1>(high.older, low.last);
    }

    template <Stages stages>
    [[gnu::always_inline]] static void advance(kqsp_biquad_lanes& split, History& history,
                                               kqsp_simd::f32x4 in) noexcept
    {
        [[maybe_unused]] const kqsp_biquad_lanes before = split;
        const kqsp_simd::f32x4 out = split.process(in);
        if constexpr (stages == kFirstOnly) split.keepHalf<false>(before);
        if constexpr (stages == kSecondOnly) split.keepHalf<true>(before);
        history.older = history.last;
        history.last = out;
    }

    /// The low split's step output of the sample whose high split step just ran (its lane 0 the low
    /// band), with the high split's (lanes 0 and 1 the mid and high bands).
    [[gnu::always_inline]] Bands bandsOf(kqsp_simd::f32x4 lowBands) noexcept
    {
        lowPeaks = raise(lowPeaks, lowBands);
        highPeaks = raise(highPeaks, high.last);
        return {lane<0>(lowBands), lane<0>(high.last), lane<1>(high.last)};
    }

    kqsp_biquad_lanes lowSplit, highSplit;
    History low, high;
    kqsp_simd::f32x4 lowPeaks = kqsp_simd::zero4();  ///< lane 0: the low band's largest magnitude
    kqsp_simd::f32x4 highPeaks = kqsp_simd::zero4(); ///< lanes 0 and 1: the mid and high bands'
};

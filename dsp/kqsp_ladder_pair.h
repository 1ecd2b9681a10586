#pragma once
// Two ladder low-passes side by side in two double lanes (lane 0 left, lane 1 right): the frame's
// filters in one step. Each lane runs kqsp_filter_kq_moog::step, the filter's own, so outputs and stage
// values are bit-identical to the filter's. The shared anti-denormal value is passed in per lane by the
// caller, who keeps its flips in order. The pair takes coefficients and stages from the filters and
// hands the stages back. Audio thread.

#include "dsp/kqsp_filter_kq_moog.h"

#include "dsp/simd/kqsp_simd.h"

class kqsp_ladder_pair final
{
public:
    /// Coefficients and stage values of both filters.
    void load(const kqsp_filter_kq_moog& left, const kqsp_filter_kq_moog& right) noexcept
    {
        const kqsp_filter_kq_moog::Lane l = left.getLane();
        const kqsp_filter_kq_moog::Lane r = right.getLane();
        stages = {kqsp_simd::make2(l.in1, r.in1), kqsp_simd::make2(l.out1, r.out1),
                  kqsp_simd::make2(l.out2, r.out2), kqsp_simd::make2(l.out3, r.out3),
                  kqsp_simd::make2(l.out4, r.out4)};
        takeCoefficients(l, r);
    }

    /// Only the coefficients (cutoff and resonance terms); the stages stay.
    [[gnu::always_inline]] void loadCoefficients(const kqsp_filter_kq_moog& left,
                                                 const kqsp_filter_kq_moog& right) noexcept
    {
        takeCoefficients(left.getLane(), right.getLane());
    }

    /// Hands the stage values back to the filters; with both false, only the left one.
    void store(kqsp_filter_kq_moog& left, kqsp_filter_kq_moog& right, bool both = true) const noexcept
    {
        storeLane(left, 0);
        if (both) storeLane(right, 1);
    }

    /// The right lane's stages come back from before: the mono form leaves the right filter as it was.
    void keepRight(const kqsp_ladder_pair& before) noexcept
    {
        const auto blend = [](kqsp_simd::f64x2 old, kqsp_simd::f64x2 now)
        { return kqsp_simd::withFirst(old, now); };
        Stages& s = stages;
        const Stages& b = before.stages;
        s = {blend(b.in1, s.in1), blend(b.out1, s.out1), blend(b.out2, s.out2), blend(b.out3, s.out3),
             blend(b.out4, s.out4)};
    }

    /// One sample per lane: x holds the two inputs (floats widened to double), d the anti-denormal value
    /// each lane adds. Returns the two outputs, still in double.
    [[gnu::always_inline]] kqsp_simd::f64x2 process(kqsp_simd::f64x2 x, kqsp_simd::f64x2 d) noexcept
    {
        return kqsp_filter_kq_moog::step(stages, terms, x, d);
    }

    /// A lane's output of the last sample, in double (lane 0 left, 1 right).
    double lastOutput(int lane) const noexcept
    {
        alignas(16) double both[2];
        kqsp_simd::store2(both, stages.out4);
        return both[lane];
    }

private:
    /// kqsp_filter_kq_moog's Stages and Terms, one lane per filter.
    struct Stages
    {
        kqsp_simd::f64x2 in1, out1, out2, out3, out4;
    };
    struct Terms
    {
        kqsp_simd::f64x2 drive, fb, g, f4, lowestInput, highestInput, zeroWeight, inputScale;
    };

    void takeCoefficients(const kqsp_filter_kq_moog::Lane& l, const kqsp_filter_kq_moog::Lane& r) noexcept
    {
        terms.drive = kqsp_simd::make2(l.drive, r.drive);
        terms.fb = kqsp_simd::make2(l.fb, r.fb);
        terms.g = kqsp_simd::make2(l.g, r.g);
        terms.f4 = kqsp_simd::make2(l.f4, r.f4);
    }

    void storeLane(kqsp_filter_kq_moog& filter, int lane) const noexcept
    {
        const auto pick = [lane](kqsp_simd::f64x2 v)
        {
            alignas(16) double both[2];
            kqsp_simd::store2(both, v);
            return both[lane];
        };
        kqsp_filter_kq_moog::Lane l = filter.getLane();
        l.in1 = pick(stages.in1);
        l.out1 = pick(stages.out1);
        l.out2 = pick(stages.out2);
        l.out3 = pick(stages.out3);
        l.out4 = pick(stages.out4);
        filter.setLane(l);
    }

    // The filter's constants are held in the terms like the coefficients: a single step (a 1-frame
    // block) then reads them as operands, where the compiler would rebuild a broadcast of each (two
    // instructions) per use.
    Terms terms{{},
                {},
                {},
                {},
                kqsp_simd::fill2(-kqsp_filter_kq_moog::kInputLimit),
                kqsp_simd::fill2(kqsp_filter_kq_moog::kInputLimit),
                kqsp_simd::fill2(kqsp_filter_kq_moog::kZeroWeight),
                kqsp_simd::fill2(kqsp_filter_kq_moog::kInputScale)};
    Stages stages{};
};

#pragma once
// Two ladder low-passes side by side in the two double lanes of an SSE2 register (lane 0 left, lane 1
// right): the frame's filters in one step. Each lane performs exactly the double arithmetic of
// kqsp_filter_kq_moog::process in the same order, so outputs and stage values are bit-identical to the
// filter's own. The shared anti-denormal value is passed in per lane by the caller, who keeps its flips
// in order. The pair takes coefficients and stages from the filters and hands the stages back. A filter's
// second to fourth stage inputs are always its first to third stage outputs (the recursion writes them
// so, a reset clears both), so the pair keeps each of those values once.
// Audio thread.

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
        in1 = kqsp_simd::make2(l.in1, r.in1);
        out1 = kqsp_simd::make2(l.out1, r.out1);
        out2 = kqsp_simd::make2(l.out2, r.out2);
        out3 = kqsp_simd::make2(l.out3, r.out3);
        out4 = kqsp_simd::make2(l.out4, r.out4);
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
        in1 = blend(before.in1, in1);
        out1 = blend(before.out1, out1);
        out2 = blend(before.out2, out2);
        out3 = blend(before.out3, out3);
        out4 = blend(before.out4, out4);
    }

    /// One sample per lane: x holds the two inputs (floats widened to double), d the anti-denormal value
    /// each lane adds. Returns the two outputs, still in double.
    [[gnu::always_inline]] kqsp_simd::f64x2 process(kqsp_simd::f64x2 x, kqsp_simd::f64x2 d) noexcept
    {
        kqsp_simd::f64x2 a = kqsp_simd::sub(kqsp_simd::mul(x, drive), kqsp_simd::mul(fb, out4));
        // max then min passes a not-a-number through, as the scalar clamp does.
        a = kqsp_simd::maximum(lowestInput, a);
        a = kqsp_simd::minimum(highestInput, a);
        a = kqsp_simd::add(a, d);
        const kqsp_simd::f64x2 zero = zeroWeight;
        const kqsp_simd::f64x2 in = kqsp_simd::mul(kqsp_simd::mul(a, inputScale), f4);
        const kqsp_simd::f64x2 stage1 =
            kqsp_simd::add(kqsp_simd::add(in, kqsp_simd::mul(zero, in1)), kqsp_simd::mul(g, out1));
        const kqsp_simd::f64x2 stage2 =
            kqsp_simd::add(kqsp_simd::add(stage1, kqsp_simd::mul(zero, out1)), kqsp_simd::mul(g, out2));
        const kqsp_simd::f64x2 stage3 =
            kqsp_simd::add(kqsp_simd::add(stage2, kqsp_simd::mul(zero, out2)), kqsp_simd::mul(g, out3));
        const kqsp_simd::f64x2 stage4 =
            kqsp_simd::add(kqsp_simd::add(stage3, kqsp_simd::mul(zero, out3)), kqsp_simd::mul(g, out4));
        in1 = in;
        out1 = stage1;
        out2 = stage2;
        out3 = stage3;
        out4 = stage4;
        return stage4;
    }

    /// A lane's output of the last sample, in double (lane 0 left, 1 right).
    double lastOutput(int lane) const noexcept
    {
        alignas(16) double both[2];
        kqsp_simd::store2(both, out4);
        return both[lane];
    }

private:
    void takeCoefficients(const kqsp_filter_kq_moog::Lane& l, const kqsp_filter_kq_moog::Lane& r) noexcept
    {
        drive = kqsp_simd::make2(l.drive, r.drive);
        fb = kqsp_simd::make2(l.fb, r.fb);
        g = kqsp_simd::make2(l.g, r.g);
        f4 = kqsp_simd::make2(l.f4, r.f4);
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
        l.in1 = pick(in1);
        l.out1 = pick(out1);
        l.out2 = pick(out2);
        l.out3 = pick(out3);
        l.in2 = l.out1;
        l.in3 = l.out2;
        l.in4 = l.out3;
        l.out4 = pick(out4);
        filter.setLane(l);
    }

    kqsp_simd::f64x2 drive{}, fb{}, g{}, f4{};
    // The filter's constants, held like the coefficients: a single step (a 1-frame block) then reads
    // them as operands, where the compiler would rebuild a broadcast of each (two instructions) per use.
    kqsp_simd::f64x2 lowestInput = kqsp_simd::fill2(-kqsp_filter_kq_moog::kInputLimit);
    kqsp_simd::f64x2 highestInput = kqsp_simd::fill2(kqsp_filter_kq_moog::kInputLimit);
    kqsp_simd::f64x2 zeroWeight = kqsp_simd::fill2(kqsp_filter_kq_moog::kZeroWeight);
    kqsp_simd::f64x2 inputScale = kqsp_simd::fill2(kqsp_filter_kq_moog::kInputScale);
    kqsp_simd::f64x2 in1{}, out1{}, out2{}, out3{}, out4{}; // the stage inputs 2..4 are out1..out3
};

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

#include <emmintrin.h>

class kqsp_ladder_pair final
{
public:
    /// Coefficients and stage values of both filters.
    void load(const kqsp_filter_kq_moog& left, const kqsp_filter_kq_moog& right) noexcept
    {
        const kqsp_filter_kq_moog::Lane l = left.getLane();
        const kqsp_filter_kq_moog::Lane r = right.getLane();
        in1 = _mm_setr_pd(l.in1, r.in1);
        out1 = _mm_setr_pd(l.out1, r.out1);
        out2 = _mm_setr_pd(l.out2, r.out2);
        out3 = _mm_setr_pd(l.out3, r.out3);
        out4 = _mm_setr_pd(l.out4, r.out4);
        takeCoefficients(l, r);
    }

    /// Only the coefficients (cutoff and resonance terms); the stages stay.
    [[gnu::always_inline]] void loadCoefficients(const kqsp_filter_kq_moog& left, const kqsp_filter_kq_moog& right) noexcept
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
        const auto blend = [](__m128d old, __m128d now) { return _mm_move_sd(old, now); };
        in1 = blend(before.in1, in1);
        out1 = blend(before.out1, out1);
        out2 = blend(before.out2, out2);
        out3 = blend(before.out3, out3);
        out4 = blend(before.out4, out4);
    }

    /// One sample per lane: x holds the two inputs (floats widened to double), d the anti-denormal value
    /// each lane adds. Returns the two outputs, still in double.
    [[gnu::always_inline]] __m128d process(__m128d x, __m128d d) noexcept
    {
        __m128d a = _mm_sub_pd(_mm_mul_pd(x, drive), _mm_mul_pd(fb, out4));
        // max then min passes a not-a-number through, as the scalar clamp does.
        a = _mm_max_pd(lowestInput, a);
        a = _mm_min_pd(highestInput, a);
        a = _mm_add_pd(a, d);
        const __m128d zero = zeroWeight;
        const __m128d in = _mm_mul_pd(_mm_mul_pd(a, inputScale), f4);
        const __m128d stage1 = _mm_add_pd(_mm_add_pd(in, _mm_mul_pd(zero, in1)), _mm_mul_pd(g, out1));
        const __m128d stage2 = _mm_add_pd(_mm_add_pd(stage1, _mm_mul_pd(zero, out1)), _mm_mul_pd(g, out2));
        const __m128d stage3 = _mm_add_pd(_mm_add_pd(stage2, _mm_mul_pd(zero, out2)), _mm_mul_pd(g, out3));
        const __m128d stage4 = _mm_add_pd(_mm_add_pd(stage3, _mm_mul_pd(zero, out3)), _mm_mul_pd(g, out4));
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
        _mm_store_pd(both, out4);
        return both[lane];
    }

private:
    void takeCoefficients(const kqsp_filter_kq_moog::Lane& l, const kqsp_filter_kq_moog::Lane& r) noexcept
    {
        drive = _mm_setr_pd(l.drive, r.drive);
        fb = _mm_setr_pd(l.fb, r.fb);
        g = _mm_setr_pd(l.g, r.g);
        f4 = _mm_setr_pd(l.f4, r.f4);
    }

    void storeLane(kqsp_filter_kq_moog& filter, int lane) const noexcept
    {
        const auto pick = [lane](__m128d v)
        {
            alignas(16) double both[2];
            _mm_store_pd(both, v);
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

    __m128d drive{}, fb{}, g{}, f4{};
    // The filter's constants, held like the coefficients: a single step (a 1-frame block) then reads
    // them as operands, where the compiler would rebuild a broadcast of each (two instructions) per use.
    __m128d lowestInput = _mm_set1_pd(-kqsp_filter_kq_moog::kInputLimit);
    __m128d highestInput = _mm_set1_pd(kqsp_filter_kq_moog::kInputLimit);
    __m128d zeroWeight = _mm_set1_pd(kqsp_filter_kq_moog::kZeroWeight);
    __m128d inputScale = _mm_set1_pd(kqsp_filter_kq_moog::kInputScale);
    __m128d in1{}, out1{}, out2{}, out3{}, out4{}; // the stage inputs 2..4 are out1..out3
};

#pragma once
// Four biquad sections side by side, one per SSE lane: the frame runs the first (or second) stages of
// both channels' crossover paths in one step. Each lane performs exactly the scalar recursion of
// kqsp_filter_rbj::process, with the operations in the same order, so every lane's output and state are
// bit-identical to the section's own. The lanes take coefficients and state from the sections and hand
// the state back. The recursion never reads a section's two-ago output y2, so the lanes do not carry it:
// handed back, a section keeps the y2 it had. Audio thread.

#include "dsp/kqsp_filter_rbj.h"

#include <array>
#include <emmintrin.h>

class kqsp_biquad_lanes final
{
public:
    static constexpr int kLanes = 4;
    using Sections = std::array<kqsp_filter_rbj*, kLanes>;

    /// Coefficients, delay lines and offsets of the four sections, lane 0 first.
    void load(const Sections& sections) noexcept
    {
        const auto lanes = gather(sections);
        x1 = pick(lanes, &kqsp_filter_rbj::Lane::x1);
        x2 = pick(lanes, &kqsp_filter_rbj::Lane::x2);
        y0 = pick(lanes, &kqsp_filter_rbj::Lane::y0);
        y1 = pick(lanes, &kqsp_filter_rbj::Lane::y1);
        offset = pick(lanes, &kqsp_filter_rbj::Lane::offset);
        takeCoefficients(lanes);
    }

    /// Only the coefficients, after the sections recomputed them; the running state stays.
    void loadCoefficients(const Sections& sections) noexcept { takeCoefficients(gather(sections)); }

    /// Hands the delay lines and offsets of the first `used` lanes back to their sections.
    void store(const Sections& sections, int used = kLanes) const noexcept
    {
        alignas(16) float v[5][kLanes];
        _mm_store_ps(v[0], x1);
        _mm_store_ps(v[1], x2);
        _mm_store_ps(v[2], y0);
        _mm_store_ps(v[3], y1);
        _mm_store_ps(v[4], offset);
        for (int i = 0; i < used; ++i)
        {
            kqsp_filter_rbj::Lane lane = sections[i]->getLane();
            lane.x1 = v[0][i];
            lane.x2 = v[1][i];
            lane.y0 = v[2][i];
            lane.y1 = v[3][i];
            lane.offset = v[4][i];
            sections[i]->setLane(lane);
        }
    }

    /// The running state of the lanes whose mask bits are set comes back from before: those lanes did
    /// not run (the mono form leaves the right channel's sections as they were).
    void keep(const kqsp_biquad_lanes& before, __m128 mask) noexcept
    {
        const auto blend = [mask](__m128 old, __m128 now)
        { return _mm_or_ps(_mm_and_ps(mask, old), _mm_andnot_ps(mask, now)); };
        x1 = blend(before.x1, x1);
        x2 = blend(before.x2, x2);
        y0 = blend(before.y0, y0);
        y1 = blend(before.y1, y1);
        offset = blend(before.offset, offset);
    }

    /// One sample per lane, with the alternating offset: kqsp_filter_rbj::process in every lane.
    __m128 process(__m128 x) noexcept
    {
        const __m128 previous = y0;
        __m128 out = _mm_add_ps(_mm_mul_ps(b0, x), _mm_mul_ps(b1, x1));
        out = _mm_add_ps(out, _mm_mul_ps(b2, x2));
        out = _mm_sub_ps(out, _mm_mul_ps(a1, previous));
        out = _mm_sub_ps(out, _mm_mul_ps(a2, y1));
        y0 = out;
        x2 = x1;
        x1 = x;
        y1 = _mm_add_ps(previous, offset);
        offset = _mm_xor_ps(offset, _mm_set1_ps(-0.0f)); // negation
        return out;
    }

    /// A lane's output of the last sample.
    float lastOutput(int lane) const noexcept
    {
        alignas(16) float v[kLanes];
        _mm_store_ps(v, y0);
        return v[lane];
    }

private:
    using Lanes = std::array<kqsp_filter_rbj::Lane, kLanes>;

    static Lanes gather(const Sections& sections) noexcept
    {
        Lanes lanes;
        for (int i = 0; i < kLanes; ++i)
            lanes[i] = sections[i]->getLane();
        return lanes;
    }

    static __m128 pick(const Lanes& l, float kqsp_filter_rbj::Lane::*field) noexcept
    {
        return _mm_setr_ps(l[0].*field, l[1].*field, l[2].*field, l[3].*field);
    }

    void takeCoefficients(const Lanes& lanes) noexcept
    {
        b0 = pick(lanes, &kqsp_filter_rbj::Lane::b0);
        b1 = pick(lanes, &kqsp_filter_rbj::Lane::b1);
        b2 = pick(lanes, &kqsp_filter_rbj::Lane::b2);
        a1 = pick(lanes, &kqsp_filter_rbj::Lane::a1);
        a2 = pick(lanes, &kqsp_filter_rbj::Lane::a2);
    }

    __m128 b0{}, b1{}, b2{}, a1{}, a2{};
    __m128 x1{}, x2{}, y0{}, y1{};
    __m128 offset{};
};

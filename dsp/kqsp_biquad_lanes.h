#pragma once
// Four biquad sections side by side, one per SSE lane: the frame runs the first (or second) stages of
// both channels' crossover paths in one step. Each lane performs exactly the scalar recursion of
// kqsp_filter_rbj::process, with the operations in the same order, so every lane's output and state are
// bit-identical to the section's own. The lanes take coefficients and state from the sections and hand
// the state back. The recursion never reads a section's two-ago output y2, so the lanes do not carry it:
// handed back, a section keeps the y2 it had. Audio thread.

#include "dsp/kqsp_filter_rbj.h"

#include "dsp/simd/kqsp_simd.h"
#include <array>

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
        kqsp_simd::store4(v[0], x1);
        kqsp_simd::store4(v[1], x2);
        kqsp_simd::store4(v[2], y0);
        kqsp_simd::store4(v[3], y1);
        kqsp_simd::store4(v[4], offset);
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
    [[gnu::always_inline]] void keep(const kqsp_biquad_lanes& before, kqsp_simd::f32x4 mask) noexcept
    {
        const auto blend = [mask](kqsp_simd::f32x4 old, kqsp_simd::f32x4 now)
        { return kqsp_simd::bitOr(kqsp_simd::bitAnd(mask, old), kqsp_simd::andNot(mask, now)); };
        x1 = blend(before.x1, x1);
        x2 = blend(before.x2, x2);
        y0 = blend(before.y0, y0);
        y1 = blend(before.y1, y1);
        offset = blend(before.offset, offset);
    }

    /// keep for a half: the running state of lanes 2 and 3 (upper) or 0 and 1 comes back from before, one
    /// shuffle per value where a mask takes three operations (a cascade step that ran one stage only).
    template <bool upper> [[gnu::always_inline]] void keepHalf(const kqsp_biquad_lanes& before) noexcept
    {
        // [a 0, a 1, b 2, b 3]
        const auto halves = [](kqsp_simd::f32x4 a, kqsp_simd::f32x4 b)
        { return kqsp_simd::shuffle<0, 1, 2, 3>(a, b); };
        const auto take = [halves](kqsp_simd::f32x4 old, kqsp_simd::f32x4 now)
        { return upper ? halves(now, old) : halves(old, now); };
        x1 = take(before.x1, x1);
        x2 = take(before.x2, x2);
        y0 = take(before.y0, y0);
        y1 = take(before.y1, y1);
        offset = take(before.offset, offset);
    }

    /// One channel's whole cascade in one set, for the mono form: lanes 0 and 1 are lanes 1 and 0 of
    /// `second` (the second stage's low and high path), lanes 2 and 3 lanes 0 and 1 of `first` (the
    /// first stage's high and low path), so that the low band leaves a step in lane 0, where a store
    /// takes it without a shuffle. A step of process then runs both stages, the second on first-stage
    /// outputs the caller kept from earlier steps (zunMonoSplits).
    static kqsp_biquad_lanes cascade(const kqsp_biquad_lanes& first, const kqsp_biquad_lanes& second) noexcept
    {
        // [second 1, second 0, first 0, first 1]
        const auto join = [](kqsp_simd::f32x4 f, kqsp_simd::f32x4 s)
        { return kqsp_simd::shuffle<1, 0, 0, 1>(s, f); };
        kqsp_biquad_lanes c;
        c.b0 = join(first.b0, second.b0);
        c.b1 = join(first.b1, second.b1);
        c.b2 = join(first.b2, second.b2);
        c.a1 = join(first.a1, second.a1);
        c.a2 = join(first.a2, second.a2);
        c.x1 = join(first.x1, second.x1);
        c.x2 = join(first.x2, second.x2);
        c.y0 = join(first.y0, second.y0);
        c.y1 = join(first.y1, second.y1);
        c.offset = join(first.offset, second.offset);
        return c;
    }

    /// Hands a cascade's running state back to lanes 0 and 1 of the two stage sets it was made of; their
    /// lanes 2 and 3 (the other channel) and all coefficients stay.
    void uncascade(kqsp_biquad_lanes& first, kqsp_biquad_lanes& second) const noexcept
    {
        // [this 2, this 3, first 2, first 3] and [this 1, this 0, second 2, second 3].
        const auto toFirst = [](kqsp_simd::f32x4 mine, kqsp_simd::f32x4 theirs)
        { return kqsp_simd::shuffle<2, 3, 2, 3>(mine, theirs); };
        const auto toSecond = [](kqsp_simd::f32x4 mine, kqsp_simd::f32x4 theirs)
        { return kqsp_simd::shuffle<1, 0, 2, 3>(mine, theirs); };
        first.x1 = toFirst(x1, first.x1);
        first.x2 = toFirst(x2, first.x2);
        first.y0 = toFirst(y0, first.y0);
        first.y1 = toFirst(y1, first.y1);
        first.offset = toFirst(offset, first.offset);
        second.x1 = toSecond(x1, second.x1);
        second.x2 = toSecond(x2, second.x2);
        second.y0 = toSecond(y0, second.y0);
        second.y1 = toSecond(y1, second.y1);
        second.offset = toSecond(offset, second.offset);
    }

    /// One sample per lane, with the alternating offset: kqsp_filter_rbj::process in every lane.
    [[gnu::always_inline]] kqsp_simd::f32x4 process(kqsp_simd::f32x4 x) noexcept
    {
        const kqsp_simd::f32x4 previous = y0;
        const kqsp_simd::f32x4 out =
            kqsp_filter_rbj::directFormOutput(x, x1, x2, previous, y1, b0, b1, b2, a1, a2);
        y0 = out;
        x2 = x1;
        x1 = x;
        y1 = kqsp_simd::add(previous, offset);
        offset = kqsp_simd::bitXor(offset, kqsp_simd::fill4(-0.0f)); // negation
        return out;
    }

    /// A lane's output of the last sample.
    float lastOutput(int lane) const noexcept
    {
        alignas(16) float v[kLanes];
        kqsp_simd::store4(v, y0);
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

    static kqsp_simd::f32x4 pick(const Lanes& l, float kqsp_filter_rbj::Lane::*field) noexcept
    {
        return kqsp_simd::make4(l[0].*field, l[1].*field, l[2].*field, l[3].*field);
    }

    void takeCoefficients(const Lanes& lanes) noexcept
    {
        b0 = pick(lanes, &kqsp_filter_rbj::Lane::b0);
        b1 = pick(lanes, &kqsp_filter_rbj::Lane::b1);
        b2 = pick(lanes, &kqsp_filter_rbj::Lane::b2);
        a1 = pick(lanes, &kqsp_filter_rbj::Lane::a1);
        a2 = pick(lanes, &kqsp_filter_rbj::Lane::a2);
    }

    kqsp_simd::f32x4 b0{}, b1{}, b2{}, a1{}, a2{};
    kqsp_simd::f32x4 x1{}, x2{}, y0{}, y1{};
    kqsp_simd::f32x4 offset{};
};

#include "shell/zunMonoSplits.h"

#include "dsp/kqsp_filter_crossover_lr_4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using Crossovers = std::array<kqsp_filter_crossover_lr_4, 2>; // left, right

kqsp_biquad_lanes::Sections sections(Crossovers& split, bool firstStage)
{
    kqsp_filter_crossover_lr_4& l = split[0];
    kqsp_filter_crossover_lr_4& r = split[1];
    if (firstStage) return {&l.highFirst(), &l.lowFirst(), &r.highFirst(), &r.lowFirst()};
    return {&l.highSecond(), &l.lowSecond(), &r.highSecond(), &r.lowSecond()};
}

/// Every running value of a section that its recursion reads, offset included, as bits (the lanes do not
/// carry the two-ago output y2, which it never reads).
std::array<std::uint32_t, 5> stateBits(const kqsp_filter_rbj& section)
{
    const kqsp_filter_rbj::Lane l = section.getLane();
    return {std::bit_cast<std::uint32_t>(l.x1), std::bit_cast<std::uint32_t>(l.x2),
            std::bit_cast<std::uint32_t>(l.y0), std::bit_cast<std::uint32_t>(l.y1),
            std::bit_cast<std::uint32_t>(l.offset)};
}

void expectSameState(kqsp_filter_crossover_lr_4& a, kqsp_filter_crossover_lr_4& b)
{
    EXPECT_EQ(stateBits(a.highFirst()), stateBits(b.highFirst()));
    EXPECT_EQ(stateBits(a.lowFirst()), stateBits(b.lowFirst()));
    EXPECT_EQ(stateBits(a.highSecond()), stateBits(b.highSecond()));
    EXPECT_EQ(stateBits(a.lowSecond()), stateBits(b.lowSecond()));
}

/// The frame's arrangement: both channels' crossovers in four stage sets, the left channel then split
/// in runs by zunMonoSplits, against a copy of the left crossovers split one sample at a time.
class MonoSplits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (Crossovers* c : {&low, &high})
        {
            (*c)[0].setFrequency(c == &low ? 250.0f : 2600.0f);
            (*c)[1].setFrequency(c == &low ? 400.0f : 5000.0f); // the right channel differs
        }
        // Running state in every section, the right channel's different from the left's.
        for (int i = 0; i < 50; ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                float upper = 0.0f, band = 0.0f;
                low[channel].processSplit(signal(i + 17 * channel), upper);
                high[channel].processSplit(upper, band);
            }
        plainLow = low[0];
        plainHigh = high[0];
        rightLow = low[1];
        rightHigh = high[1];
        lowFirst.load(sections(low, true));
        lowSecond.load(sections(low, false));
        highFirst.load(sections(high, true));
        highSecond.load(sections(high, false));
    }

    static float signal(int i) { return 0.6f * std::sin(0.37f * i) + 0.3f * std::sin(2.9f * i + 1.0f); }

    Crossovers low, high;
    kqsp_filter_crossover_lr_4 plainLow, plainHigh, rightLow, rightHigh;
    kqsp_biquad_lanes lowFirst, lowSecond, highFirst, highSecond;
};

TEST_F(MonoSplits, RunsOfAnyLengthGiveThePlainSplitsBandsStateAndPeaks)
{
    // The four-sample skew adds steps at both ends of a run: the shortest runs (no step between start
    // and finish, then one, two), a tick's worth and lengths around it, one after another on the same
    // state.
    int position = 1000;
    for (int length : {4, 5, 6, 8, 31, 32, 7, 4, 32})
    {
        std::vector<float> x(length);
        for (int i = 0; i < length; ++i)
            x[i] = signal(position++);
        std::vector<zunMonoSplits::Bands> bands(length);
        zunMonoSplits splits(lowFirst, lowSecond, highFirst, highSecond);
        constexpr int lag = zunMonoSplits::kLag;
        splits.start(x[0], x[1], x[2], x[3]);
        for (int i = lag; i < length; ++i)
            bands[i - lag] = splits.step(x[i]);
        bands[length - 4] = splits.finish<0>();
        bands[length - 3] = splits.finish<1>();
        bands[length - 2] = splits.finish<2>();
        bands[length - 1] = splits.finish<3>();
        splits.handBack(lowFirst, lowSecond, highFirst, highSecond);

        zunMonoSplits::Bands peaks{0.0f, 0.0f, 0.0f};
        float upper = 0.0f;
        for (int i = 0; i < length; ++i)
        {
            float high = 0.0f;
            const float lowBand = plainLow.processSplit(x[i], upper);
            const float mid = plainHigh.processSplit(upper, high);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(bands[i].low), std::bit_cast<std::uint32_t>(lowBand))
                << "length " << length << " sample " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(bands[i].mid), std::bit_cast<std::uint32_t>(mid))
                << "length " << length << " sample " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(bands[i].high), std::bit_cast<std::uint32_t>(high))
                << "length " << length << " sample " << i;
            peaks = {std::max(peaks.low, std::fabs(lowBand)), std::max(peaks.mid, std::fabs(mid)),
                     std::max(peaks.high, std::fabs(high))};
        }
        EXPECT_EQ(splits.peaks().low, peaks.low) << "length " << length;
        EXPECT_EQ(splits.peaks().mid, peaks.mid) << "length " << length;
        EXPECT_EQ(splits.peaks().high, peaks.high) << "length " << length;

        // Handed back, the left sections hold the plain split's state; the right ones are untouched.
        lowFirst.store(sections(low, true));
        lowSecond.store(sections(low, false));
        highFirst.store(sections(high, true));
        highSecond.store(sections(high, false));
        expectSameState(low[0], plainLow);
        expectSameState(high[0], plainHigh);
        expectSameState(low[1], rightLow);
        expectSameState(high[1], rightHigh);
    }
}
} // namespace

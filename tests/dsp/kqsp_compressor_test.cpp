#include "dsp/kqsp_compressor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace
{
/// The compressor as the frame drives it at amount s: 0.5 ms attack, 50 ms release, ratio 1000.
void applyAmount(kqsp_compressor& compressor, float thresholdDb, float inputDb = 0.0f, float outputDb = 0.0f)
{
    compressor.setAttack(0.0005f);
    compressor.setInputGain(inputDb);
    compressor.setOutputGain(outputDb);
    compressor.setRatio(1000.0f);
    compressor.setRelease(0.05f);
    compressor.setThreshold(thresholdDb);
}

float sine(float peak, double hz, double rateHz, int i)
{
    return static_cast<float>(peak * std::sin(2.0 * std::numbers::pi * hz * i / rateHz));
}

TEST(KqspCompressor, StartsAtFullScaleEnvelopeWithUnityGains)
{
    kqsp_compressor compressor;
    EXPECT_EQ(compressor.getEnvelope(), 1.0f);
    EXPECT_EQ(compressor.getInputGain(), 1.0f);
    EXPECT_EQ(compressor.getOutputGain(), 1.0f);
    EXPECT_NEAR(compressor.getAttackCoefficient(), 1.0 - std::exp(-1.0 / (10.0 * 44100.0)), 1e-9);
    EXPECT_NEAR(compressor.getReleaseCoefficient(), 1.0 - std::exp(-1.0 / (100.0 * 44100.0)), 1e-10);
}

TEST(KqspCompressor, SineBelowZeroDbThresholdPassesBitForBitFromFirstSample)
{
    kqsp_compressor compressor;
    applyAmount(compressor, 0.0f);
    for (int i = 0; i < 44100; ++i)
    {
        const float x = sine(0.5f, 441.0, 44100.0, i);
        ASSERT_EQ(compressor.process(x), x) << "sample " << i;
        ASSERT_LE(compressor.getEnvelope(), 1.0f);
    }
}

TEST(KqspCompressor, SquareAtTwiceFullScaleSettlesNearFullScale)
{
    kqsp_compressor compressor;
    applyAmount(compressor, 0.0f);
    float out = 0.0f;
    for (int i = 0; i < 22050; ++i)
        out = compressor.process(i % 100 < 50 ? 2.0f : -2.0f);
    // Per sample the detector releases by r and attacks by a toward 2, so it rests at
    // e = 2a / (1 - (1 - r)(1 - a)) = 1.9796 (5.93 dB), just under the peak; the output is
    // 2 * 10^((1/1000 - 1) * 20 log10(e) / 20) = 1.0105.
    const double a = compressor.getAttackCoefficient(), r = compressor.getReleaseCoefficient();
    const double rest = 2.0 * a / (1.0 - (1.0 - r) * (1.0 - a));
    EXPECT_NEAR(compressor.getEnvelope(), rest, 1e-5);
    EXPECT_NEAR(std::fabs(out), 2.0 * std::pow(10.0, (0.001 - 1.0) * std::log10(rest)), 1e-5);
    EXPECT_NEAR(std::fabs(out), 1.0, 0.011);
}

class KqspCompressorAfterReset : public ::testing::TestWithParam<float>
{
};

TEST_P(KqspCompressorAfterReset, ReducesThirtyDbAndFadesWithinPoint17Seconds)
{
    const float rateHz = GetParam();
    kqsp_compressor compressor;
    compressor.setSampleRate(rateHz);
    applyAmount(compressor, -30.0f);
    compressor.reset();
    // First sample: envelope just under 1.0 gives about -30 dB, (1/1000 - 1) * 30 = -29.97 dB.
    const float x0 = 0.01f;
    EXPECT_NEAR(compressor.process(x0) / x0, std::pow(10.0, -29.97 / 20.0), 2e-4);
    // The envelope releases as exp(-t / 50 ms) and passes -30 dB at 0.05 * ln(10^1.5) = 0.1727 s.
    int lastReduced = 0;
    const int length = static_cast<int>(0.5f * rateHz);
    for (int i = 1; i < length; ++i)
    {
        const float x = sine(0.01f, 1000.0, rateHz, i);
        if (compressor.process(x) != x) lastReduced = i;
    }
    EXPECT_NEAR(lastReduced / rateHz, 0.1727, 0.002);
}

INSTANTIATE_TEST_SUITE_P(Rates, KqspCompressorAfterReset, ::testing::Values(44100.0f, 48000.0f, 96000.0f));

TEST(KqspCompressor, SilenceFloorsTheLevelAtMinus100Db)
{
    // A threshold below the floor shows it: after long silence the level reads -100 dB, 10 dB over.
    kqsp_compressor compressor;
    applyAmount(compressor, -110.0f);
    for (int i = 0; i < 441000; ++i)
        ASSERT_EQ(compressor.process(0.0f), 0.0f);
    const float x = 1e-7f;
    EXPECT_NEAR(compressor.process(x) / x, std::pow(10.0, -0.999 * 10.0 / 20.0), 1e-4);
}

TEST(KqspCompressor, StereoAppliesTheLouderChannelsGainToBoth)
{
    kqsp_compressor compressor, monoQuiet;
    applyAmount(compressor, -20.0f, 3.0f, 6.0f);
    applyAmount(monoQuiet, -20.0f, 3.0f, 6.0f);
    double lastLeftGain = 0.0, lastRightGain = 0.0, lastQuietGain = 0.0;
    for (int i = 0; i < 44100; ++i)
    {
        const float left = i % 100 < 50 ? 0.9f : -0.9f;
        const float right = left * 0.001f;
        float outLeft = 0.0f, outRight = 0.0f;
        compressor.processStereo(left, right, outLeft, outRight);
        lastLeftGain = outLeft / left;
        lastRightGain = outRight / right;
        lastQuietGain = monoQuiet.process(right) / right;
        ASSERT_NEAR(lastLeftGain, lastRightGain, 1e-6 * lastLeftGain) << "sample " << i;
    }
    // The loud channel is held near -20 dB before the 6 dB makeup, the quiet one reduced as much;
    // alone it would pass with its 3 + 6 dB.
    EXPECT_NEAR(0.9 * lastLeftGain, 0.1 * 2.0, 0.01);
    EXPECT_NEAR(lastQuietGain, std::pow(10.0, 9.0 / 20.0), 1e-4);
}

TEST(KqspCompressor, RateChangeKeepsTimesInSeconds)
{
    kqsp_compressor compressor;
    applyAmount(compressor, -30.0f);
    compressor.setSampleRate(96000.0f);
    EXPECT_NEAR(compressor.getAttackCoefficient(), 1.0 - std::exp(-1.0 / (0.0005 * 96000.0)), 1e-6);
    EXPECT_NEAR(compressor.getReleaseCoefficient(), 1.0 - std::exp(-1.0 / (0.05 * 96000.0)), 1e-7);
}

/// The gain computer written out plainly, logarithm and power on every sample.
struct PlainCompressor
{
    float ratio, thresholdDb, attackCoefficient, releaseCoefficient, inputGain, outputGain, envelope = 1.0f;

    float gainFor(float magnitude)
    {
        envelope = envelope - envelope * releaseCoefficient;
        if (magnitude > envelope) envelope = envelope + (magnitude - envelope) * attackCoefficient;
        const float level =
            static_cast<float>(20.0 * std::log10(static_cast<double>(std::max(envelope, 1e-05f))));
        const float reduction = thresholdDb > level ? 0.0f : (1.0f / ratio - 1.0f) * (level - thresholdDb);
        return static_cast<float>(std::pow(10.0, static_cast<double>(reduction / 20.0f)));
    }
    float process(float x)
    {
        const float c = inputGain * x;
        const float gain = gainFor(std::fabs(c));
        return gain * (outputGain * c);
    }
    void processStereo(float left, float right, float& outLeft, float& outRight)
    {
        const float cL = inputGain * left, cR = inputGain * right;
        const float gain = gainFor(std::max(std::fabs(cL), std::fabs(cR)));
        outLeft = cL * gain * outputGain;
        outRight = cR * gain * outputGain;
    }
};

// The lane form picks the larger of the released and the attacked envelope instead of comparing the
// magnitude: the same float as the comparison for every envelope, magnitude and attack coefficient of at
// least 0, around the envelope, at the ends of the range and with infinities and not-a-numbers, except an
// attack of 0 on an infinite rise (inf * 0), which the form's contract excludes.
TEST(KqspCompressor, EnvelopeInLaneEqualsTheComparisonOnEveryKindOfValue)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float denormal = std::numeric_limits<float>::denorm_min();
    const float values[] = {0.0f, denormal, 1e-30f, 1e-5f, 0.25f, 0.5f, 0.9999f, 1.0f, 3.0f, 1e30f, inf, nan};
    kqsp_compressor frame;
    applyAmount(frame, -30.0f);
    const float attacks[] = {0.0f, 1e-9f, frame.getAttackCoefficient(), 0.5f, 1.0f};
    const float releases[] = {0.0f, frame.getReleaseCoefficient(), 0.5f};
    for (float attack : attacks)
        for (float release : releases)
            for (float env : values)
            {
                const float released = env - env * release;
                // Magnitudes at, just below and just above the released envelope, and the table.
                std::vector<float> magnitudes(std::begin(values), std::end(values));
                for (float m : {released, std::nextafter(released, 0.0f), std::nextafter(released, inf)})
                    magnitudes.push_back(m);
                for (float magnitude : magnitudes)
                {
                    if (attack == 0.0f && std::isinf(magnitude - released)) continue;
                    const float expected =
                        magnitude > released ? released + (magnitude - released) * attack : released;
                    const float got = kqsp_simd::first(kqsp_compressor::nextEnvelopeInLane(
                        kqsp_simd::make4(env, nan, 1.0f, -1.0f), kqsp_simd::make4(magnitude, inf, nan, 0.0f),
                        kqsp_simd::make4(release, 2.0f, nan, 0.0f),
                        kqsp_simd::make4(attack, -1.0f, inf, nan)));
                    const bool same =
                        std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(expected) ||
                        (std::isnan(got) && std::isnan(expected));
                    ASSERT_TRUE(same)
                        << "envelope " << env << " magnitude " << magnitude << " attack " << attack
                        << " release " << release << ": " << got << " instead of " << expected;
                }
            }
}

/// The plain forms (the library's log10 and pow) and the fast forms (their short forms, the frame's
/// choice) against the gain computer written out.
class KqspCompressorForms : public ::testing::TestWithParam<bool>
{
protected:
    float process(kqsp_compressor& compressor, float x)
    {
        return GetParam() ? compressor.processFast(x) : compressor.process(x);
    }
    void processStereo(kqsp_compressor& compressor, float left, float right, float& outLeft, float& outRight)
    {
        if (GetParam())
            compressor.processStereoFast(left, right, outLeft, outRight);
        else
            compressor.processStereo(left, right, outLeft, outRight);
    }
};

TEST_P(KqspCompressorForms, GiveTheSamplesOfThePlainGainComputerAndSkipTheLogarithmBelowThreshold)
{
    const float thresholds[] = {0.0f,   -0.001f, -6.0f,  -17.3f,  -30.0f,
                                -60.0f, -98.5f,  -99.5f, -100.0f, -105.0f};
    // The frame's ratio, and two the block allows: a gentle one, and one under 1 whose "reduction" raises
    // the level (positive powers).
    const float ratios[] = {1000.0f, 3.0f, 0.5f};
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (float ratio : ratios)
    {
        for (float thresholdDb : thresholds)
        {
            for (float amount : {0.0f, 0.5f, 1.0f})
            {
                kqsp_compressor compressor;
                applyAmount(compressor, thresholdDb, 10.0f * amount, 18.0f * amount);
                compressor.setRatio(ratio);
                PlainCompressor plain{ratio,
                                      thresholdDb,
                                      compressor.getAttackCoefficient(),
                                      compressor.getReleaseCoefficient(),
                                      compressor.getInputGain(),
                                      compressor.getOutputGain()};
                for (int i = 0; i < 20000; ++i)
                {
                    // Bursts whose peaks sweep the whole range across the threshold, down to silence.
                    const float peak = std::pow(10.0f, -6.0f * static_cast<float>((i / 500) % 8) / 7.0f);
                    const float x = i % 4000 < 3000 ? peak * unit(random) : 0.0f;
                    const float y = x * 0.5f;
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(process(compressor, x)),
                              std::bit_cast<std::uint32_t>(plain.process(x)))
                        << "ratio " << ratio << " threshold " << thresholdDb << " sample " << i;
                    float l = 0.0f, r = 0.0f, pl = 0.0f, pr = 0.0f;
                    processStereo(compressor, y, x, l, r);
                    plain.processStereo(y, x, pl, pr);
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(l), std::bit_cast<std::uint32_t>(pl));
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(r), std::bit_cast<std::uint32_t>(pr));
                }
            }
        }
    }
}

// The fast gain in two steps (exponent of ten, then its power), as a frame may place them apart, gives
// the fast gain's float for every envelope: below the threshold (exponent 0, gain exactly 1), across it,
// at the floor and beyond full scale, for gentle, hard and level-raising ratios.
TEST(KqspCompressor, ExponentThenGainGivesTheFastGain)
{
    const float thresholds[] = {0.0f, -6.0f, -30.0f, -100.0f};
    const float ratios[] = {1000.0f, 3.0f, 0.5f};
    std::vector<float> envelopes = {0.0f,
                                    1e-45f,
                                    1e-6f,
                                    1e-5f,
                                    1.0f,
                                    10.0f,
                                    std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::quiet_NaN()};
    for (int i = 0; i <= 20000; ++i) // -140 dB to +20 dB
        envelopes.push_back(std::pow(10.0f, -7.0f + 8.0f * static_cast<float>(i) / 20000.0f));
    for (float ratio : ratios)
        for (float thresholdDb : thresholds)
        {
            kqsp_compressor compressor;
            applyAmount(compressor, thresholdDb);
            compressor.setRatio(ratio);
            for (float env : envelopes)
            {
                const float want = compressor.gainFast(env);
                const float got = kqsp_compressor::gainOfExponentFast(compressor.exponentFast(env));
                ASSERT_TRUE(std::bit_cast<std::uint32_t>(want) == std::bit_cast<std::uint32_t>(got) ||
                            (std::isnan(want) && std::isnan(got)))
                    << "ratio " << ratio << " threshold " << thresholdDb << " envelope " << env;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(PlainAndFast, KqspCompressorForms, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Fast" : "Plain"; });
} // namespace

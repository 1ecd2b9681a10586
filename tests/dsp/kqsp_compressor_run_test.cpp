#include "dsp/kqsp_compressor_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{
/// The compressor as the frame drives it at amount c.
void applyAmount(kqsp_compressor& compressor, float c)
{
    compressor.setAttack(0.0005f);
    compressor.setInputGain(10.0f * c);
    compressor.setOutputGain(18.0f * c);
    compressor.setRatio(1000.0f);
    compressor.setRelease(0.05f);
    compressor.setThreshold(-30.0f * c);
}

enum class Signal
{
    Noise,
    QuietThenBurst,
    NotANumberInside
};

std::vector<float> makeSignal(Signal signal, int length)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.8f, 0.8f);
    std::vector<float> x(length);
    for (int i = 0; i < length; ++i)
    {
        x[i] = noise(random);
        if (signal == Signal::QuietThenBurst && i < length / 2) x[i] *= 1e-4f;
    }
    if (signal == Signal::NotANumberInside) x[length / 3] = std::numeric_limits<float>::quiet_NaN();
    return x;
}

bool sameFloat(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

struct RunCase
{
    int runLength;
    float amount;
    Signal signal;
};

class KqspCompressorRun : public ::testing::TestWithParam<RunCase>
{
};

// Runs of every kind of length (partial groups included) against the per-sample fast forms, mono and
// stereo: the same outputs and the same envelope after every run.
TEST_P(KqspCompressorRun, RunsGiveTheSamplesOfThePerSampleForms)
{
    const RunCase c = GetParam();
    constexpr int kLength = 2000;
    const std::vector<float> left = makeSignal(c.signal, kLength);
    std::vector<float> right(left.rbegin(), left.rend());
    for (bool stereo : {false, true})
    {
        kqsp_compressor perSample, byRuns;
        applyAmount(perSample, c.amount);
        applyAmount(byRuns, c.amount);
        for (int start = 0; start < kLength; start += c.runLength)
        {
            const int count = std::min(c.runLength, kLength - start);
            kqsp_compressor_run run(byRuns);
            for (int i = start; i < start + count; ++i)
                run.step(i - start, stereo ? byRuns.stereoMagnitude(left[i], right[i]) : byRuns.monoMagnitude(left[i]));
            run.finish(count);
            for (int i = start; i < start + count; ++i)
            {
                const float gain = run.gain(i - start);
                float expectedLeft = 0.0f, expectedRight = 0.0f, gotLeft = 0.0f, gotRight = 0.0f;
                if (stereo)
                {
                    perSample.processStereoFast(left[i], right[i], expectedLeft, expectedRight);
                    gotLeft = byRuns.stereo(left[i], gain);
                    gotRight = byRuns.stereo(right[i], gain);
                }
                else
                {
                    expectedLeft = perSample.processFast(left[i]);
                    gotLeft = byRuns.mono(left[i], gain);
                }
                ASSERT_TRUE(sameFloat(gotLeft, expectedLeft) && sameFloat(gotRight, expectedRight))
                    << (stereo ? "stereo" : "mono") << ", sample " << i << ": " << gotLeft << " instead of "
                    << expectedLeft;
            }
            ASSERT_TRUE(sameFloat(byRuns.getEnvelope(), perSample.getEnvelope())) << "after sample " << start + count;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LengthsAmountsAndSignals, KqspCompressorRun,
                         ::testing::Values(RunCase{1, 1.0f, Signal::Noise}, RunCase{3, 1.0f, Signal::Noise},
                                           RunCase{4, 0.4f, Signal::Noise}, RunCase{7, 0.4f, Signal::QuietThenBurst},
                                           RunCase{8, 0.0f, Signal::Noise}, RunCase{13, 1.0f, Signal::QuietThenBurst},
                                           RunCase{31, 0.1f, Signal::NotANumberInside},
                                           RunCase{32, 1.0f, Signal::NotANumberInside},
                                           RunCase{32, 0.0f, Signal::QuietThenBurst}));
} // namespace

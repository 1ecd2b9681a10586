/*
 * Cuts one signal into runs and checks that a run, fed through one callback and read back in
 * groups of four through another, matches processFast on a second compressor. Within a run the
 * order is steps, then finish, then output. The run object is new each time, so only the envelope
 * in the compressor links one run to the next.
 */
#include "dsp/kqsp_compressor_mono_run.h"

#include "tests/dsp/kqspDetectorSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
struct MonoRunCase
{
    // At least 1, or the loop over the signal would not advance, and at most kLongestRun, the size
    // of the output buffer.
    int runLength;
    float amount;
    DetectorSignal signal;
};

class KqspCompressorMonoRun : public ::testing::TestWithParam<MonoRunCase>
{
};

// Runs of every kind of length (partial last groups, runs that end before a group's gains are due in the
// loop) against the per-sample fast form: every group handed out once and in order, the same outputs, the
// same last output and the same envelope after every run.
TEST_P(KqspCompressorMonoRun, RunsGiveTheSamplesOfThePerSampleForm)
{
    const MonoRunCase c = GetParam();
    constexpr int kLength = 2000;
    const std::vector<float> x = makeDetectorSignal(c.signal, kLength, 11, 0.8f);
    kqsp_compressor perSample, byRuns;
    applyFrameAmount(perSample, c.amount);
    applyFrameAmount(byRuns, c.amount);
    for (int start = 0; start < kLength; start += c.runLength)
    {
        const int count = std::min(c.runLength, kLength - start);
        kqsp_compressor_mono_run::Samples samples;
        kqsp_compressor_mono_run run(byRuns, samples);
        int nextSample = 0;
        run.steps(count,
                  [&](int i)
                  {
                      // EXPECT rather than ASSERT: a failing ASSERT executes a plain return, which
                      // does not compile in a lambda that returns a value.
                      EXPECT_EQ(i, nextSample++);
                      return kqsp_simd::make4(x[start + i], 7.0f, -3.0f, 1e30f); // lanes 1-3 are not read
                  });
        ASSERT_EQ(nextSample, count);
        alignas(16) float got[kqsp_compressor_mono_run::kLongestRun];
        int nextGroup = 0;
        run.finish(count,
                   [&](int first, kqsp_simd::f32x4 outputs)
                   {
                       // A failing ASSERT leaves only this lambda, not the test. As first is a
                       // multiple of four, the aligned store4 is valid on the 16-byte aligned
                       // buffer.
                       ASSERT_EQ(first, nextGroup);
                       kqsp_simd::store4(got + first, outputs);
                       nextGroup += 4;
                   });
        // Groups are whole even when the run is not: a count of 5 gives groups at 0 and 4, so
        // nextGroup ends at 8, which is at least 5 and below 9. The lanes past count are stored
        // but not compared.
        ASSERT_GE(nextGroup, count);
        ASSERT_LT(nextGroup, count + 4);
        for (int i = 0; i < count; ++i)
        {
            const float expected = perSample.processFast(x[start + i]);
            ASSERT_TRUE(sameFloat(got[i], expected))
                << "sample " << start + i << ": " << got[i] << " instead of " << expected;
            if (i == count - 1)
            {
                ASSERT_TRUE(sameFloat(run.output(i), expected)) << "last of run at " << start;
            }
        }
        // Compared only here, since byRuns has already taken the whole run while perSample catches
        // up one sample at a time in the loop above.
        ASSERT_TRUE(sameFloat(byRuns.getEnvelope(), perSample.getEnvelope()))
            << "after sample " << start + count;
    }
}

// The lengths place the features differently within a run. The burst starts at sample 1000, the
// last sample of its run for lengths 7 (994 + 6) and 13 (988 + 12). The odd value at 2000 / 3 =
// 666 falls at index 16 for length 26, 15 for length 31 and 26 for length 32.
INSTANTIATE_TEST_SUITE_P(LengthsAmountsAndSignals, KqspCompressorMonoRun,
                         ::testing::Values(MonoRunCase{1, 1.0f, DetectorSignal::Noise},
                                           MonoRunCase{3, 1.0f, DetectorSignal::Noise},
                                           MonoRunCase{5, 0.4f, DetectorSignal::Noise},
                                           MonoRunCase{7, 0.4f, DetectorSignal::QuietThenBurst},
                                           MonoRunCase{8, 0.0f, DetectorSignal::Noise},
                                           MonoRunCase{13, 1.0f, DetectorSignal::QuietThenBurst},
                                           MonoRunCase{26, 0.7f, DetectorSignal::InfinityInside},
                                           MonoRunCase{31, 0.1f, DetectorSignal::NotANumberInside},
                                           MonoRunCase{32, 1.0f, DetectorSignal::NotANumberInside},
                                           MonoRunCase{32, 0.0f, DetectorSignal::QuietThenBurst}));
} // namespace

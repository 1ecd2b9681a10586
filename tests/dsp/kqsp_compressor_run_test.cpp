/*
 * Checks the gains of a whole run, mono and stereo, against the per-sample fast forms. Every
 * magnitude of the run goes in through step, finish closes it with the count, and only then are
 * the gains read back by index and applied to the inputs. The compressor behind the run carries
 * the envelope into the next one, so an error in one run can show in those after it.
 */
#include "dsp/kqsp_compressor_run.h"

#include "tests/dsp/kqspDetectorSignals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{
struct RunCase
{
    // At least 1, or the loop over the signal would not advance. It need not divide 2000: length 7
    // leaves a last run of 5 samples.
    int runLength;
    float amount;
    DetectorSignal signal;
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
    const std::vector<float> left = makeDetectorSignal(c.signal, kLength, 7, 0.8f);
    // The left channel reversed, so the features fall at different times: an odd value at left
    // sample 666 is at 1999 - 666 = 1333 on the right. With QuietThenBurst the right channel is
    // loud while the left is quiet, so mono sees the long quiet half and stereo has one loud
    // channel throughout.
    std::vector<float> right(left.rbegin(), left.rend());
    for (bool stereo : {false, true})
    {
        // New for each mode, so that stereo does not start from the envelope mono left behind.
        kqsp_compressor perSample, byRuns;
        applyFrameAmount(perSample, c.amount);
        applyFrameAmount(byRuns, c.amount);
        for (int start = 0; start < kLength; start += c.runLength)
        {
            const int count = std::min(c.runLength, kLength - start);
            kqsp_compressor_run run(byRuns);
            for (int i = start; i < start + count; ++i)
                run.step(i - start,
                         stereo ? byRuns.stereoMagnitude(left[i], right[i]) : byRuns.monoMagnitude(left[i]));
            run.finish(count);
            for (int i = start; i < start + count; ++i)
            {
                const float gain = run.gain(i - start);
                // In mono both right values keep this 0, so the shared check below passes on the
                // right and tests the left alone.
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
            // The gains are compared per sample, but the envelope only at the end of a run, where
            // both compressors have taken the same number of samples.
            ASSERT_TRUE(sameFloat(byRuns.getEnvelope(), perSample.getEnvelope()))
                << "after sample " << start + count;
        }
    }
}

// With length 31 the odd value comes at index 15 of a run on the left (651 + 15) and at index 0 on
// the right (43 * 31 = 1333), so it is met both inside a run and at its start.
INSTANTIATE_TEST_SUITE_P(LengthsAmountsAndSignals, KqspCompressorRun,
                         ::testing::Values(RunCase{1, 1.0f, DetectorSignal::Noise},
                                           RunCase{3, 1.0f, DetectorSignal::Noise},
                                           RunCase{4, 0.4f, DetectorSignal::Noise},
                                           RunCase{7, 0.4f, DetectorSignal::QuietThenBurst},
                                           RunCase{8, 0.0f, DetectorSignal::Noise},
                                           RunCase{13, 1.0f, DetectorSignal::QuietThenBurst},
                                           RunCase{31, 0.1f, DetectorSignal::NotANumberInside},
                                           RunCase{32, 1.0f, DetectorSignal::NotANumberInside},
                                           RunCase{32, 0.0f, DetectorSignal::QuietThenBurst}));
} // namespace

#include "engines/zunDegrade.h"

#include <atomic>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double kStep = 1.1920928955e-07; // one integer step of the output

// A test signal inside ±1 that never repeats a value.
float signal(int n)
{
    return 0.9f * static_cast<float>(std::sin(0.0123 * n + 0.3));
}

// Engine with every knob at 0: no rate reduction, no bits cleared, no bit errors.
class ZunDegrade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int knob = 0; knob < 3; ++knob)
            degrade.setKnob(knob, 0.0f);
    }

    zunDegrade degrade;
};

TEST_F(ZunDegrade, AllKnobsAtZeroTruncateTheInputToTwentyThreeBitSteps)
{
    for (int n = 0; n < 1000; ++n)
    {
        const float x = signal(n);
        const auto s = static_cast<std::int32_t>(x * 8388608.0f);
        EXPECT_EQ(degrade.process(x), static_cast<float>(s * kStep)) << n;
    }
}

TEST_F(ZunDegrade, RateKnobAtOneTakesANewInputAboutEveryHundredSamples)
{
    degrade.setKnob(kEngineKnob1, 1.0f);
    EXPECT_LT(degrade.getRate(), 0.01f); // 1 − 0.99f is a hair below 0.01
    std::vector<int> takes;
    float held = degrade.process(signal(1));
    for (int n = 2; n <= 1200; ++n)
    {
        const float y = degrade.process(signal(n));
        if (y != held) takes.push_back(n);
        held = y;
    }
    ASSERT_GE(takes.size(), 11u);
    EXPECT_EQ(takes[0], 101);
    for (std::size_t k = 1; k < takes.size(); ++k)
    {
        EXPECT_GE(takes[k] - takes[k - 1], 100) << k;
        EXPECT_LE(takes[k] - takes[k - 1], 101) << k;
    }
    EXPECT_NEAR(static_cast<double>(takes[10] - takes[0]) / 10.0, 100.0, 0.2);
}

// The three ways the frame runs an engine: one sample per call, runs in place, and pairs of channels.
enum class Form
{
    Process,
    Block,
    Pair
};

// Runs samples through one engine in the given form, in runs of up to runLength samples (the pair form
// carries a second engine on the right, fed the negated input).
class FormDriver
{
public:
    FormDriver(Form form, int runLength) : form(form), runLength(runLength) {}

    void setKnob(int knob, float value)
    {
        engine.setKnob(knob, value);
        right.setKnob(knob, value);
    }
    std::vector<float> run(const std::vector<float>& input)
    {
        std::vector<float> output = input;
        for (std::size_t done = 0; done < output.size();)
        {
            const int n = static_cast<int>(std::min<std::size_t>(runLength, output.size() - done));
            for (int k = 0; k < n && form != Form::Block; ++k)
            {
                float& x = output[done + k];
                if (form == Form::Process)
                    x = engine.process(x);
                else
                {
                    const kqsp_simd::f32x4 y = engine.processPair(right, kqsp_simd::make4(x, -x, 0.0f, 0.0f));
                    rightOutput.push_back(kqsp_simd::first(kqsp_simd::shuffle<1, 1, 1, 1>(y, y)));
                    x = kqsp_simd::first(y);
                }
            }
            if (form == Form::Block) engine.processBlock(output.data() + done, n);
            done += n;
        }
        return output;
    }

    zunDegrade engine, right;
    std::vector<float> rightOutput;

private:
    Form form;
    int runLength;
};

struct FormCase
{
    Form form;
    int runLength;
};

class ZunDegradeRestart : public ::testing::TestWithParam<FormCase>
{
};

// Knob 1 restarts the hold phase once, however many runs follow: at rate 0.01, 60 samples leave the
// phase at about 0.6; after the restart nothing is taken for 100 samples, then the 101st is.
TEST_P(ZunDegradeRestart, RateKnobRestartsTheHoldPhaseOnceForTheRunsThatFollow)
{
    FormDriver driver(GetParam().form, GetParam().runLength);
    driver.setKnob(kEngineKnob2, 0.0f);
    driver.setKnob(kEngineKnob3, 0.0f);
    driver.setKnob(kEngineKnob1, 1.0f);
    for (float y : driver.run(std::vector<float>(60, 0.25f)))
        ASSERT_EQ(y, 0.0f);
    driver.setKnob(kEngineKnob1, 1.0f);
    const std::vector<float> output = driver.run(std::vector<float>(150, 0.5f));
    for (int n = 1; n <= 100; ++n)
        ASSERT_EQ(output[n - 1], 0.0f) << n;
    for (int n = 101; n <= 150; ++n)
        ASSERT_EQ(output[n - 1], 0.5f) << n;
}

INSTANTIATE_TEST_SUITE_P(Forms, ZunDegradeRestart,
                         ::testing::Values(FormCase{Form::Process, 1}, FormCase{Form::Block, 1},
                                           FormCase{Form::Block, 7}, FormCase{Form::Block, 32},
                                           FormCase{Form::Pair, 1}));

// The steps of "Degrade" written out plainly, with the knob mappings: what every form must give.
class DegradeModel
{
public:
    void setKnob(int knob, float value)
    {
        if (knob == kEngineKnob1)
        {
            rate = 1.0f - value * 0.99f;
            phase = 0.0f;
        }
        else if (knob == kEngineKnob2)
            shift = value == 0.0f ? 0 : static_cast<int>(24.0 - static_cast<double>(16.0f * (1.0f - value)));
        else if (knob == kEngineKnob3)
            period = static_cast<std::int32_t>(100.0f * value);
    }
    float process(float x)
    {
        phase = phase + rate;
        if (phase >= 1.0f)
        {
            held = x;
            phase = phase - 1.0f;
        }
        const std::int32_t s = zunDegrade::toSampleInteger(held);
        if (counter-- == 0)
        {
            word = s;
            counter = period;
        }
        const std::int32_t o = ((word | s) >> shift) * (std::int32_t{1} << shift);
        return static_cast<float>(o * 1.1920928955e-07);
    }

private:
    float rate = 1.0f, phase = 0.0f, held = 0.0f;
    int shift = 0;
    std::int32_t period = 100, counter = 1, word = 0;
};

// A script: knob changes between stretches of samples (knob -1: none).
struct ScriptStep
{
    int knob;
    float value;
    int samples;
};

struct ScriptCase
{
    const char* name;
    std::vector<ScriptStep> steps;
};

class ZunDegradeScript : public ::testing::TestWithParam<std::tuple<ScriptCase, FormCase>>
{
};

// Every form gives the model's samples bit for bit through knob changes between runs: restarts, several
// restarts at once, a restart with another rate, rate 1 with every error period the four-sample step
// treats apart (100, a refresh at every sample, refreshes closer than four samples), a period changed
// while the counter runs, and inputs too large for the integer conversion.
TEST_P(ZunDegradeScript, EveryFormGivesTheModelsSamplesThroughKnobChanges)
{
    const auto& [script, form] = GetParam();
    FormDriver driver(form.form, form.runLength);
    DegradeModel model, rightModel;
    int n = 0;
    for (const ScriptStep& step : script.steps)
    {
        if (step.knob >= 0)
        {
            driver.setKnob(step.knob, step.value);
            model.setKnob(step.knob, step.value);
            rightModel.setKnob(step.knob, step.value);
        }
        std::vector<float> input(step.samples);
        for (float& x : input)
            x = ++n % 97 == 0 ? 300.0f * signal(n) : signal(n);
        driver.rightOutput.clear();
        const std::vector<float> output = driver.run(input);
        for (std::size_t i = 0; i < input.size(); ++i)
        {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(output[i]),
                      std::bit_cast<std::uint32_t>(model.process(input[i])))
                << script.name << " sample " << n - step.samples + static_cast<int>(i) + 1;
            if (form.form == Form::Pair)
            {
                ASSERT_EQ(std::bit_cast<std::uint32_t>(driver.rightOutput[i]),
                          std::bit_cast<std::uint32_t>(rightModel.process(-input[i])))
                    << script.name << " right sample " << i;
            }
        }
    }
}

const ScriptCase kScripts[] = {
    {"restart between runs",
     {{kEngineKnob1, 1.0f, 60}, {kEngineKnob1, 1.0f, 150}, {kEngineKnob1, 1.0f, 250}}},
    {"several restarts",
     {{kEngineKnob1, 0.9f, 45}, {kEngineKnob1, 0.9f, 0}, {kEngineKnob1, 0.9f, 0}, {kEngineKnob1, 0.9f, 130}}},
    {"restart and a different rate",
     {{kEngineKnob1, 1.0f, 37},
      {kEngineKnob1, 0.5f, 80},
      {kEngineKnob1, 0.0f, 41},
      {kEngineKnob1, 0.35f, 90},
      {kEngineKnob1, 0.0f, 33}}},
    {"rate 1, error periods",
     {{kEngineKnob1, 0.0f, 0},
      {kEngineKnob3, 1.0f, 300},
      {kEngineKnob3, 0.0f, 50},
      {kEngineKnob3, 0.03f, 50},
      {kEngineKnob3, 0.01f, 50},
      {kEngineKnob2, 0.5f, 45},
      {kEngineKnob3, 0.2f, 100}}},
    {"error period changed while counting",
     {{kEngineKnob1, 0.0f, 0},
      {kEngineKnob3, 1.0f, 50},
      {kEngineKnob3, 0.05f, 60},
      {kEngineKnob3, 0.0f, 3},
      {kEngineKnob3, 1.0f, 150}}},
    {"fractional rate, bits and errors",
     {{kEngineKnob1, 0.35f, 0},
      {kEngineKnob2, 0.55f, 0},
      {kEngineKnob3, 0.2f, 300},
      {kEngineKnob2, 1.0f, 64}}},
};

std::string scriptTestName(const ::testing::TestParamInfo<std::tuple<ScriptCase, FormCase>>& info)
{
    std::string name = std::get<0>(info.param).name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    const FormCase form = std::get<1>(info.param);
    const char* forms[] = {"process", "block", "pair"};
    return name + "_" + forms[static_cast<int>(form.form)] + std::to_string(form.runLength);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ZunDegradeScript,
    ::testing::Combine(::testing::ValuesIn(kScripts),
                       ::testing::Values(FormCase{Form::Process, 1}, FormCase{Form::Block, 5},
                                         FormCase{Form::Block, 32}, FormCase{Form::Pair, 1})),
    scriptTestName);

// A restart requested from another thread in the middle of a run is never lost: it is taken at the start
// of a run that begins after the request, and from there nothing is taken for 100 samples (rate 0.01) and
// the 101st sample is. Were the run's write-back to overwrite it, the takes would go on on the old
// schedule, which meets that pattern at a run boundary only by chance.
TEST(ZunDegradeThreads, ARestartRequestedDuringARunIsTakenByALaterRun)
{
    constexpr int kRunSamples = 32, kRequests = 20, kRunsApart = 8;
    zunDegrade degrade;
    degrade.setKnob(kEngineKnob3, 0.0f); // the output is the held sample, truncated
    degrade.setKnob(kEngineKnob1, 1.0f);
    std::atomic<int> runsDone = 0;
    std::atomic<bool> inRun = false, done = false;
    std::vector<std::pair<int, int>> requestRuns; // runs done just before and just after each request
    std::thread knobs(
        [&]
        {
            for (int k = 0; k < kRequests; ++k)
            {
                const int next = runsDone + kRunsApart;
                while (runsDone < next || !inRun)
                {
                }
                const int before = runsDone;
                degrade.setKnob(kEngineKnob1, 1.0f);
                requestRuns.emplace_back(before, runsDone);
            }
            while (runsDone < requestRuns.back().second + kRunsApart)
            {
            }
            done = true;
        });
    std::vector<float> output;
    for (int run = 0; !done; ++run)
    {
        float samples[kRunSamples];
        for (int i = 0; i < kRunSamples; ++i)
            samples[i] = 0.001f * static_cast<float>(1 + (kRunSamples * run + i) % 900); // every take differs
        inRun = true;
        degrade.processBlock(samples, kRunSamples);
        inRun = false;
        output.insert(output.end(), samples, samples + kRunSamples);
        runsDone = run + 1;
    }
    knobs.join();
    const auto takenAt = [&](int i) { return output[i] != output[i - 1]; };
    for (const auto& [before, after] : requestRuns)
    {
        bool restarted = false;
        for (int run = std::max(before, 1); run <= after + 1 && !restarted; ++run)
        {
            const int start = kRunSamples * run;
            bool quiet = true;
            for (int i = start; i < start + 100; ++i)
                quiet = quiet && !takenAt(i);
            restarted = quiet && takenAt(start + 100);
        }
        EXPECT_TRUE(restarted) << "request between runs " << before << " and " << after;
    }
}

struct BitsCase
{
    float knob;
    int shift;
};

class ZunDegradeBits : public ::testing::TestWithParam<BitsCase>
{
};

TEST_P(ZunDegradeBits, KnobTwoMapsToTheClearedBitCount)
{
    zunDegrade degrade;
    degrade.setKnob(kEngineKnob2, GetParam().knob);
    EXPECT_EQ(degrade.getShift(), GetParam().shift) << GetParam().knob;
}

INSTANTIATE_TEST_SUITE_P(Cases, ZunDegradeBits,
                         ::testing::Values(BitsCase{0.0f, 0}, BitsCase{1e-6f, 8}, BitsCase{0.01f, 8},
                                           BitsCase{0.25f, 12}, BitsCase{0.5f, 16}, BitsCase{0.99f, 23},
                                           BitsCase{1.0f, 24}));

TEST_F(ZunDegrade, BitsAtHalfGivesMultiplesOfOne128th)
{
    degrade.setKnob(kEngineKnob2, 0.5f);
    for (int n = 0; n < 1000; ++n)
    {
        const float x = signal(n);
        const float y = degrade.process(x);
        const float steps = y / 0.0078125f;
        EXPECT_EQ(steps, std::floor(steps)) << x;
        EXPECT_LE(y, x) << x; // the arithmetic shift rounds toward minus infinity
        EXPECT_GT(y, x - 0.0078125f) << x;
    }
}

TEST_F(ZunDegrade, BitsAtOneGivesZeroOrMinusTwo)
{
    degrade.setKnob(kEngineKnob2, 1.0f);
    for (float x : {0.0f, 0.3f, 0.999f, 1.5f})
        EXPECT_EQ(degrade.process(x), 0.0f) << x;
    for (float x : {-1e-6f, -0.3f, -0.999f})
        EXPECT_EQ(degrade.process(x), -2.0f) << x;
}

TEST(ZunDegradeErrors, KnobThreeSetsTheErrorPeriod)
{
    zunDegrade degrade;
    EXPECT_EQ(degrade.getErrorPeriod(), 100);
    for (auto [knob, period] :
         {std::pair{1.0f, 100}, std::pair{0.5f, 50}, std::pair{0.333f, 33}, std::pair{0.0f, 0}})
    {
        degrade.setKnob(kEngineKnob3, knob);
        EXPECT_EQ(degrade.getErrorPeriod(), period) << knob;
    }
}

TEST(ZunDegradeErrors, ErrorWordIsAStaleSampleRefreshedEveryPeriodPlusOneSamples)
{
    zunDegrade degrade;
    degrade.setKnob(kEngineKnob1, 0.0f);
    degrade.setKnob(kEngineKnob2, 0.0f);
    degrade.setKnob(kEngineKnob3, 0.05f); // period 5
    // The counter starts at 1: the word is taken at sample 2, then every 6 samples.
    EXPECT_EQ(degrade.process(0.5f), 0.5f);
    EXPECT_EQ(degrade.process(0.5f), 0.5f);
    for (int n = 3; n <= 7; ++n)
        EXPECT_EQ(degrade.process(0.0f), 0.5f) << n; // 0 OR the stale 0.5
    EXPECT_EQ(degrade.process(0.0f), 0.0f);          // sample 8 refreshes the word to 0
}

TEST(ZunDegradeIntegers, ConversionIsPlainInsideTheRangeAndSaturatedOutside)
{
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(zunDegrade::toSampleInteger(0.5f), 4194304);
    EXPECT_EQ(zunDegrade::toSampleInteger(-0.5f), -4194304);
    EXPECT_EQ(zunDegrade::toSampleInteger(1e-7f), 0); // truncated toward zero
    EXPECT_EQ(zunDegrade::toSampleInteger(-1e-7f), 0);
    EXPECT_EQ(zunDegrade::toSampleInteger(255.99998f), 2147483520);
    EXPECT_EQ(zunDegrade::toSampleInteger(-256.0f), kMin);
    EXPECT_EQ(zunDegrade::toSampleInteger(256.0f), kMax);
    EXPECT_EQ(zunDegrade::toSampleInteger(1e30f), kMax);
    EXPECT_EQ(zunDegrade::toSampleInteger(-1e30f), kMin);
    EXPECT_EQ(zunDegrade::toSampleInteger(kInf), kMax);
    EXPECT_EQ(zunDegrade::toSampleInteger(-kInf), kMin);
    EXPECT_EQ(zunDegrade::toSampleInteger(std::numeric_limits<float>::quiet_NaN()), 0);
}

// The pair form converts both lanes at once and hands the lanes the vector conversion cannot take (2^31
// and beyond, not-a-number, and -2^31 itself, which it also turns into the lowest integer) to the scalar
// saturation, in either lane, beside a plain sample in the other; its samples are those of process.
TEST(ZunDegradePair, InputsAtAndBeyondTheIntegerRangeGiveTheScalarFormsSamplesInEitherLane)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float edges[] = {-256.0f, 256.0f, 255.99998f, -255.99998f, 1000.0f, -1000.0f, kInf, -kInf, kNaN};
    zunDegrade left, right, leftAlone, rightAlone;
    for (zunDegrade* engine : {&left, &right, &leftAlone, &rightAlone})
        engine->setKnob(kEngineKnob3,
                        0.03f); // the error word refreshed every fourth sample, so it carries them
    int n = 0;
    for (const float edge : edges)
        for (int lane = 0; lane < 2; ++lane)
            for (int repeat = 0; repeat < 5; ++repeat)
            {
                const float plain = signal(++n);
                const float a = lane == 0 ? edge : plain;
                const float b = lane == 0 ? plain : edge;
                // Lanes 2 and 3 carry no meaning; not-a-number there must not disturb the pair.
                const kqsp_simd::f32x4 y = left.processPair(right, kqsp_simd::make4(a, b, kNaN, kNaN));
                alignas(16) float out[4];
                kqsp_simd::store4(out, y);
                ASSERT_EQ(std::bit_cast<std::uint32_t>(out[0]),
                          std::bit_cast<std::uint32_t>(leftAlone.process(a)))
                    << edge << " lane " << lane;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(out[1]),
                          std::bit_cast<std::uint32_t>(rightAlone.process(b)))
                    << edge << " lane " << lane;
            }
}

// At rate 1 the block form converts four samples at once; an input at or beyond the integer range, or
// not-a-number, in any of the four lanes takes the scalar saturation there and leaves the plain lanes
// beside it alone, with the error word kept (period 100) or refreshed at every sample (period 0).
TEST(ZunDegradeBlock, InputsAtAndBeyondTheIntegerRangeGiveTheScalarFormsSamplesInEveryLane)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float edges[] = {-256.0f, 256.0f, 255.99998f, -255.99998f, 1000.0f, -1000.0f, kInf, -kInf, kNaN};
    for (const float errorKnob : {1.0f, 0.0f})
    {
        zunDegrade block, alone;
        for (zunDegrade* engine : {&block, &alone})
        {
            engine->setKnob(kEngineKnob1, 0.0f);
            engine->setKnob(kEngineKnob3, errorKnob);
        }
        int n = 0;
        for (const float edge : edges)
            for (int lane = 0; lane < 4; ++lane)
            {
                float samples[8];
                for (int i = 0; i < 8; ++i)
                    samples[i] = i % 4 == lane ? edge : signal(++n);
                float expected[8];
                for (int i = 0; i < 8; ++i)
                    expected[i] = alone.process(samples[i]);
                block.processBlock(samples, 8);
                for (int i = 0; i < 8; ++i)
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(samples[i]),
                              std::bit_cast<std::uint32_t>(expected[i]))
                        << edge << " lane " << lane << " sample " << i << " error knob " << errorKnob;
            }
    }
}

TEST_F(ZunDegrade, OutOfRangeInputsGiveDefinedOutputs)
{
    EXPECT_NEAR(degrade.process(1000.0f), 256.0f, 1e-3f);
    EXPECT_NEAR(degrade.process(-1000.0f), -256.0f, 1e-3f);
    EXPECT_EQ(degrade.process(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}
} // namespace

#include "shell/zunSignalPath.h"

#include "dsp/kqsp_denormal_scope.h"
#include "dsp/kqsp_system_rate.h"
#include "engines/zunAM.h"
#include "engines/zunClip.h"
#include "params/zunFactoryPrograms.h"
#include "params/zunParameterManager.h"
#include "tests/shell/zunReferenceFrame.h"
#include "tests/shell/zunTestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <thread>
#include <utility>
#include <vector>

// Every allocation of the test binary is counted, so a test can prove the audio path makes none. Under
// AddressSanitizer the sanitizer owns the allocation functions, and the count is left out.
#if !defined(__SANITIZE_ADDRESS__)
// The replacements pair malloc with free; seen inlined, that pairing looks mismatched to the compiler.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace
{
// Constant initialisation makes the counter usable even for allocations made while other globals
// are being constructed. Relaxed order is enough, as only the total matters and no other data
// depends on it.
std::atomic<long> allocationCount{0};
}
void* operator new(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for a size of 0, but operator new has to return a usable pointer, so
    // an empty request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    // Forwards to the single-object form, which does the counting, so an array allocation is
    // counted once and not twice.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // This form reports failure by returning null and must not throw. The attempt is counted
    // either way.
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    // The size is not needed, because free finds the extent of the block itself. All four forms of
    // delete release with free, to match the malloc in the replacements of new.
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
constexpr bool kCountingAllocations = true;
#else
namespace
{
// Keeps the test that reads the counter compiling in sanitizer builds. Nothing adds to it there,
// so that test has to skip itself through kCountingAllocations.
std::atomic<long> allocationCount{0};
}
constexpr bool kCountingAllocations = false;
#endif

namespace
{
constexpr int kMulti = 0;
constexpr int kSeries = 1;
constexpr float kSeriesValue = 1.0f;
constexpr int kSampleRate = 44100;

// Gives the normalised value that selects an engine. Type ids run from 0 to 7, so id 4 becomes
// 4/7, about 0.571, and id 7 becomes exactly 1.
float engineTypeValue(int typeId)
{
    return static_cast<float>(typeId) / 7.0f;
}

// GoogleTest builds a new fixture for each test, so manager and path start fresh. set() goes
// through zunApply, which is given both, because a change must reach the parameter store as well
// as the path that plays it.
class SignalPath : public ::testing::Test
{
protected:
    void set(int index, float x) { zunApply(path, manager, index, x); }
    void applyProgram(int program) { zunApplyProgram(path, manager, zunFactoryPrograms[program].values); }
    zunStereoBuffer render(const zunStereoBuffer& input, int blockSize = 512, int inputChannels = 2,
                           int outputChannels = 2)
    {
        return zunRender(path, manager, input, blockSize, inputChannels, outputChannels);
    }
    // Advances the path by this many frames as a single block and drops the sound. The test signal
    // starts from its beginning at every call, so consecutive calls do not form one continuous
    // signal.
    void processFrames(int frames)
    {
        const zunStereoBuffer input = zunTestSignal(frames);
        render(input, frames);
    }

    zunParameterManager manager;
    zunSignalPath path;
};

// Compares bit patterns instead of values. This tells 0 from -0, which compare equal as floats,
// and accepts two identical not-a-number patterns, which would never compare equal.
bool bitIdentical(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
    return true;
}

TEST_F(SignalPath, MultiAndSeriesAgreeWithThruEnginesAndEqualGains)
{
    zunParameterManager seriesManager;
    zunSignalPath seriesPath;
    applyProgram(0);
    zunApplyProgram(seriesPath, seriesManager, zunFactoryPrograms[24].values);
    // With engines that pass sound through, both modes reduce to the same weighted sum of the
    // bands. The band gains must match for that, so both paths get the same three values on top of
    // their different programs.
    for (int index : {kParamHiGain, kParamMidGain, kParamLoGain})
    {
        set(index, 0.725f);
        zunApply(seriesPath, seriesManager, index, 0.725f);
    }
    const zunStereoBuffer input = zunTestSignal(8192);
    const zunStereoBuffer multi = render(input);
    const zunStereoBuffer series = zunRender(seriesPath, seriesManager, input, 512);
    EXPECT_TRUE(bitIdentical(multi.left, series.left));
    EXPECT_TRUE(bitIdentical(multi.right, series.right));
}

TEST_F(SignalPath, OutputIsLimitedToExactlyFullScale)
{
    applyProgram(0);
    set(kParamOutput, 1.0f);
    zunStereoBuffer input = zunTestSignal(8192);
    // Eight times the usual level, together with the output at its maximum, drives the signal into
    // the limiter.
    for (float& s : input.left)
        s *= 8.0f;
    for (float& s : input.right)
        s *= 8.0f;
    const zunStereoBuffer output = render(input);
    int atLimit = 0;
    for (const std::vector<float>* channel : {&output.left, &output.right})
        for (float s : *channel)
        {
            ASSERT_LE(std::fabs(s), 1.0f);
            atLimit += std::fabs(s) == 1.0f;
        }
    // Guards the bound checked above: if no sample had reached full scale, the limiter would not
    // have been exercised and the bound would prove little.
    EXPECT_GT(atLimit, 0);
}

TEST_F(SignalPath, MonoFormReadsOnlyInputZeroAndLeavesOutputOneUntouched)
{
    applyProgram(40);
    const zunStereoBuffer input = zunTestSignal(1000);
    std::vector<float> out0(1000, 0.0f);
    std::vector<float> out1(1000, 123.0f);
    // The second input is null, so a read from it would crash the test. The second output is
    // filled with 123, so a write to it would show up in the loop below.
    const float* in[2] = {input.left.data(), nullptr};
    float* out[2] = {out0.data(), out1.data()};
    path.process(in, out, 1000, 1, 1);
    for (float s : out1)
        ASSERT_EQ(s, 123.0f);
    EXPECT_GT(zunLevelDb({out0, out0}, 0, 1000), -60.0);
}

TEST_F(SignalPath, ControlTicksRunAtStreamPositionsZeroAndThirtyTwoWhateverTheBlockSize)
{
    applyProgram(0);
    path.suspend(manager);
    set(kParamInput, 0.9f); // a new target: every tick moves the input gain one step
    // The four calls cover stream positions 0 to 9, 10 to 19, 20 to 29 and 30 to 39. Ticks come
    // before samples 0 and 32, so the gain may move in the first and the fourth call but not in
    // the two between.
    std::vector<float> gains;
    for (int call = 0; call < 4; ++call)
    {
        processFrames(10);
        gains.push_back(path.getInputGain());
    }
    EXPECT_NE(gains[0], manager.getProcessingValue(kParamInput)); // one tick, before sample 0
    EXPECT_EQ(gains[1], gains[0]);
    EXPECT_EQ(gains[2], gains[0]);
    EXPECT_NE(gains[3], gains[2]); // the tick before sample 32 is in the fourth call
    // Samples 32 to 39 have used 8 of the 32 steps that the second tick started.
    EXPECT_EQ(path.getControlCounter(), 32 - 8);
}

TEST_F(SignalPath, ZeroOrNegativeFrameCountsProcessNothing)
{
    applyProgram(0);
    std::vector<float> out0(4, 7.0f), out1(4, 7.0f);
    const float* in[2] = {nullptr, nullptr};
    float* out[2] = {out0.data(), out1.data()};
    for (int frames : {0, -1, -512})
    {
        path.process(in, out, frames, 2, 2);
        // The counter must not move either. An empty call that ran or used up a tick would shift
        // all later ones.
        EXPECT_EQ(path.getControlCounter(), 0);
        EXPECT_EQ(out0, std::vector<float>(4, 7.0f));
    }
}

// A program with stateful engines (oscillators, held samples) in each mode, stereo and mono.
struct BlockCase
{
    int program;
    int outputChannels;
};

// Joins the fixture's helpers with a parameter, so each case names a program and an output form.
class SignalPathBlocks : public SignalPath, public ::testing::WithParamInterface<BlockCase>
{
};

TEST_P(SignalPathBlocks, SameInputGivesBitIdenticalOutputInBlocksOfOneSevenAnd512)
{
    const BlockCase c = GetParam();
    const zunStereoBuffer input = zunTestSignal(5000);
    std::vector<zunStereoBuffer> outputs;
    for (int blockSize : {1, 7, 512})
    {
        // Each block size gets a new manager and path, so oscillators, held samples and the tick
        // counter all start from the same state.
        zunParameterManager m;
        zunSignalPath p;
        zunApplyProgram(p, m, zunFactoryPrograms[c.program].values);
        outputs.push_back(zunRender(p, m, input, blockSize, 2, c.outputChannels));
    }
    // The run in blocks of one is the yardstick. Blocks of 7 put the ticks at changing places
    // within a block, while 512 is a multiple of 32 and keeps them at the same places.
    for (std::size_t i = 1; i < outputs.size(); ++i)
    {
        EXPECT_TRUE(bitIdentical(outputs[0].left, outputs[i].left));
        EXPECT_TRUE(bitIdentical(outputs[0].right, outputs[i].right));
    }
}

INSTANTIATE_TEST_SUITE_P(StatefulPrograms, SignalPathBlocks,
                         ::testing::Values(BlockCase{1, 2}, BlockCase{2, 1}, BlockCase{29, 2},
                                           BlockCase{38, 2}, BlockCase{38, 1}, BlockCase{40, 2}));

TEST_F(SignalPath, LoActiveOffGlidesTheLowGainToZeroAndStaysSilentAfterSuspend)
{
    applyProgram(0);
    set(kParamLoGain, 0.727f); // about +6 dB
    path.suspend(manager);
    // After suspend the gain jumps at the next tick, and 32 frames are enough to contain it.
    processFrames(32);
    const float onGain = path.getLowGain();
    EXPECT_EQ(onGain, manager.getProcessingValue(kParamLoGain));
    // A gain of 6 dB is 10 to the power of 6/20, about 1.995.
    EXPECT_NEAR(onGain, 1.995f, 0.01f);

    set(kParamLoActive, 0.0f);
    processFrames(32);
    EXPECT_GT(path.getLowGain(), 0.0f); // a glide, not a jump
    EXPECT_LT(path.getLowGain(), onGain);
    processFrames(kSampleRate);
    // Exactly zero, not merely small: the glide has to arrive at its target within the second,
    // because a remainder would keep a trace of the band audible.
    EXPECT_EQ(path.getLowGain(), 0.0f);

    // Only low-band content: a 40 Hz sine under the 316 Hz split.
    set(kParamHiActive, 0.0f);
    set(kParamMidActive, 0.0f);
    path.suspend(manager);
    zunStereoBuffer bass{std::vector<float>(8192), std::vector<float>(8192)};
    for (int i = 0; i < 8192; ++i)
        bass.left[i] = bass.right[i] =
            0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 40.0 * i / kSampleRate));
    // The other two bands are off as well, so anything well above the ladders' offset would have
    // to come from the low band.
    const zunStereoBuffer output = render(bass);
    EXPECT_EQ(path.getLowGain(), 0.0f);
    // From the first control tick on, only the ladders' anti-denormal offset remains, about 1e-05.
    for (std::size_t i = zunSignalPath::kControlInterval; i < output.left.size(); ++i)
        ASSERT_LT(std::fabs(output.left[i]), 1e-4f) << i;
    EXPECT_EQ(path.getMeterLevels(manager).low, 0.0f);
}

TEST_F(SignalPath, FirstTickAfterSuspendReturnsTheExactSettings)
{
    applyProgram(40);
    processFrames(100);
    set(kParamInput, 0.3f);
    set(kParamOutput, 0.6f);
    set(kParamFiltFreq, 0.4f);
    set(kParamHiGain, 0.2f);
    path.suspend(manager);
    // The tick comes when the counter has run out, just before the next sample. With 28 steps
    // left, 28 frames would stop short of it and the 29th triggers it.
    processFrames(path.getControlCounter() + 1); // up to and including the next tick
    EXPECT_EQ(path.getInputGain(), manager.getProcessingValue(kParamInput));
    EXPECT_EQ(path.getOutputGain(), manager.getProcessingValue(kParamOutput));
    EXPECT_EQ(path.getCutoff(), manager.getProcessingValue(kParamFiltFreq));
    EXPECT_EQ(path.getHighGain(), manager.getProcessingValue(kParamHiGain));
    EXPECT_EQ(path.getMidGain(), manager.getProcessingValue(kParamMidGain));
    EXPECT_EQ(path.getLowGain(), manager.getProcessingValue(kParamLoGain));
}

TEST_F(SignalPath, CompressGlideKeepsAttackRatioAndReleaseExactlyAtTheirConstants)
{
    // Each target is glided to from the last, so the ticks pass through hundreds of amounts.
    applyProgram(0);
    int ticks = 0;
    for (float target : {1.0f, 0.0f, 0.37f, 0.93f, 0.05f, 0.61f})
    {
        set(kParamCompress, target);
        for (int block = 0; block < 200; ++block, ++ticks)
        {
            processFrames(zunSignalPath::kControlInterval);
            const kqsp_compressor& compressor = path.getCompressor();
            ASSERT_EQ(compressor.getAttackSeconds(), 0.0005f) << "tick " << ticks;
            ASSERT_EQ(compressor.getRatio(), 1000.0f) << "tick " << ticks;
            ASSERT_EQ(compressor.getReleaseSeconds(), 0.05f) << "tick " << ticks;
        }
    }
}

TEST_F(SignalPath, FreshInstanceGlidesFromZeroTowardTheSettings)
{
    applyProgram(0);
    // A fresh path has its counter at 0, so a single frame includes one tick, and one tick moves
    // the gain only part of the way.
    processFrames(1);
    EXPECT_GT(path.getInputGain(), 0.0f);
    EXPECT_LT(path.getInputGain(), manager.getProcessingValue(kParamInput));
}

TEST_F(SignalPath, EngineSwitchKeepsTheDeselectedEngineAndItsKnobs)
{
    applyProgram(0);
    set(kParamMidKnob1, 0.5f);
    set(kParamMidKnob2, 0.25f);
    set(kParamMidKnob3, 0.75f);
    set(kParamMidType, engineTypeValue(4)); // "Clip"
    const auto* clipLeft = dynamic_cast<const zunClip*>(path.getCurrentEngine(kBandMid, 0));
    const auto* clipRight = dynamic_cast<const zunClip*>(path.getCurrentEngine(kBandMid, 1));
    ASSERT_NE(clipLeft, nullptr);
    ASSERT_NE(clipRight, nullptr);
    // For the clip engine, the second knob negated is the lower limit and the third knob is the
    // upper limit. Both were set while "Thru" was selected, so the switch itself must have passed
    // them on.
    EXPECT_EQ(clipLeft->getLowerLimit(), -0.25f);
    EXPECT_EQ(clipRight->getUpperLimit(), 0.75f);

    set(kParamMidType, 0.0f); // back to "Thru"
    EXPECT_EQ(path.getCurrentEngine(kBandMid, 0)->typeId(), 0);
    set(kParamMidKnob2, 0.9f); // reaches only the "Thru" engines
    // The clip pointers stay usable because the path keeps deselected engines alive. A knob change
    // goes to the selected engine alone, so the old limit must still be there.
    EXPECT_EQ(clipLeft->getLowerLimit(), -0.25f);
    EXPECT_EQ(clipRight->getLowerLimit(), -0.25f);

    set(kParamMidType, engineTypeValue(4)); // the same engines again, with the present knob values
    EXPECT_EQ(path.getCurrentEngine(kBandMid, 0), clipLeft);
    EXPECT_EQ(path.getCurrentEngine(kBandMid, 1), clipRight);
    // On its return the engine takes the knob value as it is now, 0.9, and not the 0.25 it last
    // worked with.
    EXPECT_EQ(clipLeft->getLowerLimit(), -0.9f);
    EXPECT_EQ(clipRight->getLowerLimit(), -0.9f);
    EXPECT_EQ(path.getCurrentEngine(kBandLow, 0)->typeId(), 0); // other bands untouched
}

TEST_F(SignalPath, RingModOscillatorResumesWhereItStoppedAfterASwitch)
{
    applyProgram(0);
    set(kParamHiType, 1.0f); // "RingMod"
    const auto* ring = dynamic_cast<const zunAM*>(path.getCurrentEngine(kBandHigh, 0));
    ASSERT_NE(ring, nullptr);
    processFrames(100);
    const float phase = ring->getOscillator().phase;
    // If the phase were 0 here, the final equality could not tell a resumed oscillator from one
    // that had been reset.
    EXPECT_NE(phase, 0.0f);
    set(kParamHiType, 0.0f);
    processFrames(100);
    set(kParamHiType, 1.0f);
    EXPECT_EQ(ring->getOscillator().phase, phase);
}

TEST_F(SignalPath, OneInputToStereoDiffersOnlyByTheLaddersAlternatingOffset)
{
    applyProgram(40);
    const zunStereoBuffer input = zunTestSignal(4096);
    const zunStereoBuffer output = render(input, 512, 1, 2);
    double largest = 0.0;
    for (std::size_t i = 0; i < output.left.size(); ++i)
        largest = std::max(largest, std::fabs(static_cast<double>(output.left[i]) - output.right[i]));
    // Both channels carry the same input through equal engines. The alternating offset must still
    // leave some difference, and the upper bound keeps that difference far below the signal.
    EXPECT_GT(largest, 0.0);
    EXPECT_LT(largest, 1e-3);
}

TEST_F(SignalPath, SampleRatesThatAreNotFiniteAndPositiveChangeNothing)
{
    zunParameterManager otherManager;
    zunSignalPath other;
    applyProgram(40);
    // This twin gets the same program and the same audio but no rate calls, so it shows what the
    // path's state should be if those calls do nothing.
    zunApplyProgram(other, otherManager, zunFactoryPrograms[40].values);
    const zunStereoBuffer input = zunTestSignal(2048);
    render(input);
    zunRender(other, otherManager, input, 512);
    for (float rate : {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(), 44100.0f})
        path.setSampleRate(rate);
    EXPECT_EQ(path.getAppliedSampleRate(), 44100.0f);
    EXPECT_EQ(kqsp_systemSampleRate(), 44100.0f);
    // Even the already applied rate does no work: the filter states carry on.
    const zunStereoBuffer a = render(input);
    const zunStereoBuffer b = zunRender(other, otherManager, input, 512);
    // The second render continues from the state of the first. A rate call that had reset or
    // recomputed filters would separate the two paths here.
    EXPECT_TRUE(bitIdentical(a.left, b.left));
    EXPECT_TRUE(bitIdentical(a.right, b.right));
}

TEST_F(SignalPath, NewSampleRateReachesTheSystemRecordAndEveryInstance)
{
    zunSignalPath other;
    path.setSampleRate(48000.0f);
    // The shared system rate is already 48000 when the second path is told. It must still update
    // its own filters, so a path has to compare the new rate with the one it applied itself.
    other.setSampleRate(48000.0f);
    EXPECT_EQ(path.getAppliedSampleRate(), 48000.0f);
    EXPECT_EQ(other.getAppliedSampleRate(), 48000.0f);
    EXPECT_EQ(kqsp_systemSampleRate(), 48000.0f);
    // The system rate outlives this test, so it is returned to the 44100 that other tests expect.
    path.setSampleRate(44100.0f);
    EXPECT_EQ(kqsp_systemSampleRate(), 44100.0f);
}

TEST_F(SignalPath, MetersFollowTheBandsAndScaleByTheBandGainsInMulti)
{
    applyProgram(0);
    path.suspend(manager);
    processFrames(4096);
    const zunMeterLevels on = path.getMeterLevels(manager);
    EXPECT_GT(on.low, 0.0f);
    EXPECT_GT(on.mid, 0.0f);
    EXPECT_GT(on.high, 0.0f);
    set(kParamLoActive, 0.0f);
    // Half a second lets the low gain reach zero. In "Multi" the shown level is scaled by that
    // gain, so it becomes exactly zero while the follower behind it keeps running.
    processFrames(kSampleRate / 2);
    EXPECT_EQ(path.getMeterLevels(manager).low, 0.0f);
    set(kParamMode, kSeriesValue); // "Series" shows the followers themselves
    EXPECT_GT(path.getMeterLevels(manager).low, 0.0f);
}

TEST_F(SignalPath, SeriesHighEngineReceivesTheRecombinedSumEvenWithTheHighBandOff)
{
    applyProgram(24);
    set(kParamHiGain, 0.0f);
    set(kParamHiActive, 0.0f);
    path.suspend(manager);
    processFrames(4096);
    const zunMeterLevels levels = path.getMeterLevels(manager);
    // In "Series" the high meter follows the input of the high engine, which is the sum of all
    // bands. The mid and low bands therefore keep it up although the high band adds nothing.
    EXPECT_GT(levels.high, 0.1f);
    EXPECT_GT(levels.high, 0.5f * levels.mid);
}

TEST_F(SignalPath, ProcessingNeverAllocatesWithAnyEngineInAnyBandModeAndForm)
{
    if (!kCountingAllocations) GTEST_SKIP() << "allocation functions belong to the sanitizer in this build";
    applyProgram(0);
    // 600 frames span many control ticks, so the work done at a tick is measured along with the
    // work done at each sample.
    const zunStereoBuffer input = zunTestSignal(600);
    std::vector<float> out0(600), out1(600);
    const float* in[2] = {input.left.data(), input.right.data()};
    float* out[2] = {out0.data(), out1.data()};
    long allocations = 0;
    for (int type = 0; type < kNumEngineTypes; ++type)
    {
        for (int index : {kParamHiType, kParamMidType, kParamLoType})
            set(index, engineTypeValue(type));
        for (int knob : {kParamHiKnob1, kParamHiKnob2, kParamHiKnob3, kParamMidKnob1, kParamMidKnob2,
                         kParamMidKnob3, kParamLoKnob1, kParamLoKnob2, kParamLoKnob3})
            set(knob, 0.6f);
        for (float mode : {0.0f, kSeriesValue})
        {
            set(kParamMode, mode);
            for (int outputChannels : {1, 2})
            {
                // The count is read just around the process calls. Setting parameters happens
                // outside it and may allocate.
                const long before = allocationCount.load();
                path.process(in, out, 600, 2, outputChannels);
                // A short block with one input follows the long one, to reach the handling of runs
                // shorter than a control interval as well.
                path.process(in, out, 7, 1, outputChannels);
                allocations += allocationCount.load() - before;
            }
        }
    }
    EXPECT_EQ(allocations, 0);
    // The counter does see allocations.
    const long before = allocationCount.load();
    // Shows that the replaced functions are really in use. Without this, a counter that never
    // moved would let the test pass.
    auto* probe = new zunSignalPath;
    delete probe;
    EXPECT_GT(allocationCount.load() - before, 0);
}

// The optimised frame against the plain per-sample reference: every factory program, in its own mode
// and the other, stereo (two inputs and one) and mono, in several block sizes. The frame runs with
// denormals flushed, as the plug-in's processing call runs it: on normal input that changes no sample.
struct ReferenceCase
{
    // The channel counts and the block size of one run. Both frames get the same ones, so the way
    // the audio is calculated is the only difference.
    int inputChannels;
    int outputChannels;
    int blockSize;
};

class SignalPathReference : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P(SignalPathReference, FrameEqualsThePlainPerSampleFrameOnEveryProgramInBothModes)
{
    const ReferenceCase c = GetParam();
    const zunStereoBuffer input = zunTestSignal(3000, 7);
    for (int program = 0; program < kNumFactoryPrograms; ++program)
        for (bool flipMode : {false, true})
        {
            std::array<float, kNumParameters> values = zunFactoryPrograms[program].values;
            if (flipMode) values[kParamMode] = values[kParamMode] > 0.5f ? 0.0f : kSeriesValue;
            zunParameterManager managers[2];
            zunSignalPath paths[2];
            for (int k = 0; k < 2; ++k)
                zunApplyProgram(paths[k], managers[k], values);
            // The optimised frame as the plug-in runs it, denormals flushed; the reference without.
            zunStereoBuffer frame;
            {
                const kqsp_denormal_scope flushDenormals;
                frame = zunRender(paths[0], managers[0], input, c.blockSize, c.inputChannels,
                                  c.outputChannels, false);
            }
            const zunStereoBuffer reference =
                zunRender(paths[1], managers[1], input, c.blockSize, c.inputChannels, c.outputChannels, true);
            ASSERT_TRUE(bitIdentical(frame.left, reference.left))
                << "program " << program << " flip " << flipMode;
            ASSERT_TRUE(bitIdentical(frame.right, reference.right))
                << "program " << program << " flip " << flipMode;
            const zunMeterLevels a = paths[0].getMeterLevels(managers[0]);
            const zunMeterLevels b = paths[1].getMeterLevels(managers[1]);
            ASSERT_EQ(a.low, b.low);
            ASSERT_EQ(a.mid, b.mid);
            ASSERT_EQ(a.high, b.high);
        }
}

// Stereo, one input to stereo and mono, each in every block size.
std::vector<ReferenceCase> referenceCases()
{
    std::vector<ReferenceCase> cases;
    for (const auto& [inputs, outputs] : {std::pair{2, 2}, std::pair{1, 2}, std::pair{1, 1}})
        for (int blockSize : {1, 7, 45, 100, 512})
            cases.push_back({inputs, outputs, blockSize});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FormsAndBlockSizes, SignalPathReference, ::testing::ValuesIn(referenceCases()));

// Renders the clean and the dirty signal through two instances of the same settings. The levels are
// those over 100 ms, 300 ms after the burst's end.
struct BurstOutcome
{
    zunStereoBuffer heard;
    double heardDb, untouchedDb;
};

// Renders both signals with the same settings, block size and channel form, so a difference in
// level can only come from what the burst left behind. The clean render is reduced to its level,
// while the dirty one is also returned so that its samples can be checked.
BurstOutcome renderBurst(const std::array<float, kNumParameters>& values, const zunStereoBuffer& clean,
                         const zunStereoBuffer& dirty, int burstEnd, int blockSize, int inputChannels = 2,
                         int outputChannels = 2)
{
    zunParameterManager managers[2];
    zunSignalPath paths[2];
    for (int k = 0; k < 2; ++k)
        zunApplyProgram(paths[k], managers[k], values);
    BurstOutcome outcome;
    outcome.heard = zunRender(paths[0], managers[0], dirty, blockSize, inputChannels, outputChannels);
    const zunStereoBuffer untouched =
        zunRender(paths[1], managers[1], clean, blockSize, inputChannels, outputChannels);
    // At 44100 Hz this starts 13230 samples after the burst and measures 4410 samples. Callers
    // must supply at least 17640 samples after the burst, which is the length both tests use.
    const int from = burstEnd + kSampleRate * 3 / 10;
    const int to = from + kSampleRate / 10;
    outcome.heardDb = zunLevelDb(outcome.heard, from, to);
    outcome.untouchedDb = zunLevelDb(untouched, from, to);
    return outcome;
}

// Bad input: a burst of not-a-number, infinities, 1e30 or denormals into every engine type, in both
// modes. Every output sample stays finite and within full scale, and 300 ms after the burst the level
// over the next 100 ms is within 0.5 dB of an instance that never saw it.
struct BurstCase
{
    int engineType;
    int mode;
    float burstValue;
};

class SignalPathBadInput : public ::testing::TestWithParam<BurstCase>
{
};

TEST_P(SignalPathBadInput, OutputStaysFiniteAndRecoversItsLevelAfterTheBurst)
{
    const BurstCase c = GetParam();
    std::array<float, kNumParameters> values = zunFactoryPrograms[0].values;
    values[kParamMode] = static_cast<float>(c.mode);
    for (int index : {kParamHiType, kParamMidType, kParamLoType})
        values[index] = engineTypeValue(c.engineType);
    for (int knob : {kParamHiKnob1, kParamHiKnob2, kParamHiKnob3, kParamMidKnob1, kParamMidKnob2,
                     kParamMidKnob3, kParamLoKnob1, kParamLoKnob2, kParamLoKnob3})
        values[knob] = 0.4f;
    // Compression and resonance are turned up so that the compressor and the ladders take a real
    // part in the sound and have to recover too.
    values[kParamCompress] = 0.5f;
    values[kParamFiltResn] = 0.3f;

    // Half a second of clean signal comes first, so the glides from zero have settled before the
    // burst arrives.
    const int burstStart = 22050;
    const int burstLength = 300;
    const int frames = burstStart + burstLength + kSampleRate * 4 / 10;
    const zunStereoBuffer clean = zunTestSignal(frames, 3);
    zunStereoBuffer dirty = clean;
    for (int i = burstStart; i < burstStart + burstLength; ++i)
    {
        // Alternate signs so infinities and huge values hit both rails; every fifth sample stays clean.
        const float sign = (i & 1) ? -1.0f : 1.0f;
        // The first burst sample, 22050, is divisible by 5 and stays clean. The next one is odd
        // and gets the negative value. The right channel keeps one sign and leaves every seventh
        // sample clean, so the two channels are disturbed differently.
        dirty.left[i] = (i % 5 == 0) ? dirty.left[i] : sign * c.burstValue;
        dirty.right[i] = (i % 7 == 0) ? dirty.right[i] : c.burstValue;
    }

    const BurstOutcome outcome = renderBurst(values, clean, dirty, burstStart + burstLength, 256);
    for (const std::vector<float>* channel : {&outcome.heard.left, &outcome.heard.right})
        for (float s : *channel)
            ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f) << s;
    EXPECT_NEAR(outcome.heardDb, outcome.untouchedDb, 0.5);
}

// Crosses every engine type with both modes and five values. 1e30 lies at the edge of what the
// frame's input limit lets through and the float maximum lies beyond it, while 1e-40 is below the
// smallest normal float of about 1.2e-38 and so is a denormal.
std::vector<BurstCase> burstCases()
{
    std::vector<BurstCase> cases;
    for (int type = 0; type < kNumEngineTypes; ++type)
        for (int mode : {kMulti, kSeries})
            for (float value :
                 {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f,
                  std::numeric_limits<float>::max(), 1.0e-40f})
                cases.push_back({type, mode, value});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryEngineAndMode, SignalPathBadInput, ::testing::ValuesIn(burstCases()));

// The same recovery when the host's blocks are short enough for the sample-by-sample form, stereo and
// mono: the poisoned blocks are found from the lanes' own last outputs there too.
struct SmallBlockBurstCase
{
    int blockSize;
    int inputChannels;
    int outputChannels;
    int mode;
};

class SignalPathBadInputSmallBlocks : public ::testing::TestWithParam<SmallBlockBurstCase>
{
};

TEST_P(SignalPathBadInputSmallBlocks, OutputRecoversItsLevelAfterANotANumberBurst)
{
    const SmallBlockBurstCase c = GetParam();
    std::array<float, kNumParameters> values = zunFactoryPrograms[0].values;
    values[kParamMode] = static_cast<float>(c.mode);
    values[kParamCompress] = 0.5f;
    values[kParamFiltResn] = 0.3f;

    const int burstStart = 11025;
    // The burst covers samples 11025 to 11064. The tick before sample 11040 falls inside it, so
    // filters reset there are poisoned again, and the tick before 11072 is the first that can
    // clear them for good.
    const int burstLength = 40;
    const int frames = burstStart + burstLength + kSampleRate * 4 / 10;
    const zunStereoBuffer clean = zunTestSignal(frames, 5);
    zunStereoBuffer dirty = clean;
    for (int i = burstStart; i < burstStart + burstLength; ++i)
        dirty.left[i] = dirty.right[i] = std::numeric_limits<float>::quiet_NaN();

    const BurstOutcome outcome = renderBurst(values, clean, dirty, burstStart + burstLength, c.blockSize,
                                             c.inputChannels, c.outputChannels);
    EXPECT_NEAR(outcome.heardDb, outcome.untouchedDb, 0.5);
}

// The sizes 1, 3 and 7 are all far below the control interval, so a tick, and any recovery with
// it, happens once in several calls.
INSTANTIATE_TEST_SUITE_P(ShortRunsStereoAndMono, SignalPathBadInputSmallBlocks,
                         ::testing::Values(SmallBlockBurstCase{1, 2, 2, kMulti},
                                           SmallBlockBurstCase{1, 2, 2, kSeries},
                                           SmallBlockBurstCase{7, 1, 1, kMulti},
                                           SmallBlockBurstCase{3, 1, 2, kSeries}));

// Choice values from a host may be any float: an engine type far outside 0..1 picks the nearest end of
// the engine list (not-a-number the first), and a mode far outside it runs "Multi", as any mode other
// than 1 does.
TEST_F(SignalPath, ChoiceValuesFarOutsideTheRangeTakeTheNearestChoice)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float sent;
        int typeId;
    } typeCases[] = {{1.0e11f, 7}, {inf, 7}, {1.3f, 7}, {-1.0e11f, 0}, {-inf, 0}, {nan, 0}};
    // One path takes the values in turn, so the order from 7 to 0 also shows that a switch happens
    // halfway. Both channels are checked because each has its own engine.
    for (const auto& c : typeCases)
    {
        set(kParamMidType, c.sent);
        EXPECT_EQ(path.getCurrentEngine(kBandMid, 0)->typeId(), c.typeId) << c.sent;
        EXPECT_EQ(path.getCurrentEngine(kBandMid, 1)->typeId(), c.typeId) << c.sent;
    }

    applyProgram(0);
    set(kParamMode, 0.0f);
    zunParameterManager multiManager;
    zunSignalPath multiPath;
    zunApplyProgram(multiPath, multiManager, zunFactoryPrograms[0].values);
    zunApply(multiPath, multiManager, kParamMode, 0.0f);
    const zunStereoBuffer input = zunTestSignal(2048, 7);
    // Both paths keep their state from one mode value to the next and render the same input each
    // time, so they stay in step. A single block in the other mode would separate them for the
    // rest of the loop.
    for (float mode : {1.0e11f, -1.0e11f, inf, nan})
    {
        set(kParamMode, mode);
        const zunStereoBuffer heard = render(input);
        const zunStereoBuffer multi = zunRender(multiPath, multiManager, input, 512);
        EXPECT_TRUE(bitIdentical(heard.left, multi.left)) << mode;
    }
}

// Knob values from a host may be any float; the engines see them limited to 0..1, not-a-number as 0,
// whether the value arrives as a knob change or with an engine switch. Each case renders one path with
// the awkward value and one with the value it must act as; the outputs are bit-identical.
struct KnobLimitCase
{
    int engineType;
    float sent;
    float actsAs;
    bool knobsBeforeSwitch;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a case. Without it,
// the case would be printed as raw bytes.
void PrintTo(const KnobLimitCase& c, std::ostream* os)
{
    *os << "engine " << c.engineType << ", knobs " << c.sent << " acting as " << c.actsAs
        << (c.knobsBeforeSwitch ? ", set before the switch" : ", set after the switch");
}

class SignalPathKnobLimit : public ::testing::TestWithParam<KnobLimitCase>
{
};

TEST_P(SignalPathKnobLimit, KnobValueOutsideTheRangeActsAsTheNearestEnd)
{
    const KnobLimitCase c = GetParam();
    const int knobs[] = {kParamHiKnob1,  kParamHiKnob2, kParamHiKnob3, kParamMidKnob1, kParamMidKnob2,
                         kParamMidKnob3, kParamLoKnob1, kParamLoKnob2, kParamLoKnob3};
    zunParameterManager managers[2];
    zunSignalPath paths[2];
    for (int k = 0; k < 2; ++k)
    {
        zunApplyProgram(paths[k], managers[k], zunFactoryPrograms[0].values);
        const float knobValue = k == 0 ? c.sent : c.actsAs;
        if (c.knobsBeforeSwitch)
            for (int knob : knobs)
                zunApply(paths[k], managers[k], knob, knobValue);
        for (int type : {kParamHiType, kParamMidType, kParamLoType})
            zunApply(paths[k], managers[k], type, engineTypeValue(c.engineType));
        if (!c.knobsBeforeSwitch)
            for (int knob : knobs)
                zunApply(paths[k], managers[k], knob, knobValue);
    }
    const zunStereoBuffer input = zunTestSignal(4096, 5);
    const zunStereoBuffer sent = zunRender(paths[0], managers[0], input, 256);
    const zunStereoBuffer actsAs = zunRender(paths[1], managers[1], input, 256);
    EXPECT_TRUE(bitIdentical(sent.left, actsAs.left));
    EXPECT_TRUE(bitIdentical(sent.right, actsAs.right));
}

// Two engine types, two orders and five pairs of values make 20 cases. Not-a-number is paired with
// 0 and each infinity with its nearer end.
std::vector<KnobLimitCase> knobLimitCases()
{
    constexpr int kDegrade = 6;
    constexpr int kRingMod = 7;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<KnobLimitCase> cases;
    for (int type : {kDegrade, kRingMod})
        for (bool knobsBeforeSwitch : {false, true})
            for (auto [sent, actsAs] : {std::pair{5.0f, 1.0f}, std::pair{inf, 1.0f}, std::pair{-3.0f, 0.0f},
                                        std::pair{-inf, 0.0f}, std::pair{nan, 0.0f}})
                cases.push_back({type, sent, actsAs, knobsBeforeSwitch});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(DegradeAndRingMod, SignalPathKnobLimit, ::testing::ValuesIn(knobLimitCases()));
} // namespace

// Also run under ThreadSanitizer (scripts/test-stages/30-tsan.sh selects "*Threads.*"): the settings the
// frame itself carries across threads (smoother targets, mode, meter levels) are set and read on another
// thread than the audio thread without a data race.
namespace
{
TEST(SignalPathThreads, SettingsAndMetersOnTheEditorThreadWhileTheAudioThreadProcesses)
{
    zunParameterManager manager;
    zunSignalPath path;
    zunApplyProgram(path, manager, zunFactoryPrograms[40].values);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            const zunStereoBuffer input = zunTestSignal(256);
            std::vector<float> left(256), right(256);
            const float* in[2] = {input.left.data(), input.right.data()};
            float* out[2] = {left.data(), right.data()};
            // Relaxed order is enough, since the flag only ends the loop and hands over no data.
            // The join below is what orders the threads at the end.
            while (!done.load(std::memory_order_relaxed))
            {
                path.process(in, out, 256, 2, 2);
                blocks.fetch_add(1, std::memory_order_relaxed);
            }
        });
    const int smoothed[] = {kParamHiXOver,  kParamLoXOver,   kParamHiGain,   kParamMidGain, kParamLoGain,
                            kParamHiActive, kParamMidActive, kParamLoActive, kParamMode,    kParamFiltFreq,
                            kParamInput,    kParamOutput,    kParamCompress};
    float sum = 0.0f;
    // Runs for at least 2000 changes and until 50 blocks have been processed, so the two threads
    // really overlap even if the audio thread starts late.
    for (int i = 0; i < 2000 || blocks.load() < 50; ++i)
    {
        const int index = smoothed[i % std::size(smoothed)];
        // Walks through the values 0.00 to 1.00 in a scattered order: steps 0, 1, 2 and 3 give
        // 0.00, 0.37, 0.74 and 0.10. There are 13 settings and 101 values with no common factor,
        // so 1313 steps pair each setting with each value.
        zunApply(path, manager, index, static_cast<float>((i * 37) % 101) / 100.0f);
        const zunMeterLevels levels = path.getMeterLevels(manager);
        // Summing the levels puts them to use, and the check at the end shows that no reading was
        // infinite or not-a-number.
        sum += levels.low + levels.mid + levels.high;
    }
    done = true;
    // The audio thread uses the manager, path and flags by reference, so it must have ended before
    // they are destroyed.
    audio.join();
    EXPECT_TRUE(std::isfinite(sum));
}
} // namespace

// The frame keeps filter state in vector lanes between calls; whatever happens between two calls must
// reach it as it reaches the plain frame. Two paths, one rendered by the frame and one by the reference,
// get the same scripted life: blocks of varied sizes in stereo, mono and one-input forms, and between them
// suspends, sample-rate changes, resonance, cutoff, crossover, mode and engine changes, and bad samples.
struct LifecycleCase
{
    // The seed drives both the input signal and the script of events, so a failing case repeats
    // exactly.
    int program;
    unsigned seed;
};

class SignalPathLifecycle : public ::testing::TestWithParam<LifecycleCase>
{
};

TEST_P(SignalPathLifecycle, FrameEqualsThePlainFrameThroughFormChangesSuspendsAndParameterChanges)
{
    const LifecycleCase c = GetParam();
    const zunStereoBuffer input = zunTestSignal(12000, c.seed);
    zunParameterManager managers[2];
    zunSignalPath paths[2];
    std::mt19937 script(c.seed);
    std::uniform_int_distribution<int> blockSize(1, 300);
    std::uniform_int_distribution<int> event(0, 11);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (int k = 0; k < 2; ++k)
        zunApplyProgram(paths[k], managers[k], zunFactoryPrograms[c.program].values);
    zunStereoBuffer outputs[2];
    // A mono block leaves the right output alone. Filling both buffers with zeros makes those
    // stretches equal on both sides.
    for (auto& o : outputs)
        o = {std::vector<float>(input.left.size(), 0.0f), std::vector<float>(input.left.size(), 0.0f)};
    int inputChannels = 2, outputChannels = 2;
    for (int start = 0; start < static_cast<int>(input.left.size());)
    {
        // The three draws are made once per block, outside the loop over the paths, so both get
        // the same size, event and value. The last block is cut to what remains of the input.
        const int n = std::min(blockSize(script), static_cast<int>(input.left.size()) - start);
        const int what = event(script);
        const float x = value(script);
        for (int k = 0; k < 2; ++k)
        {
            // Events 9 to 11 fall to the default here because they change the form or the audio of
            // the block, which both paths share, and not the settings of a path.
            switch (what)
            {
            case 0:
                paths[k].suspend(managers[k]);
                break;
            case 1:
                paths[k].setSampleRate(x < 0.5f ? 48000.0f : 44100.0f);
                break;
            case 2:
                zunApply(paths[k], managers[k], kParamFiltResn, x);
                break;
            case 3:
                zunApply(paths[k], managers[k], kParamFiltFreq, x);
                break;
            case 4:
                zunApply(paths[k], managers[k], kParamLoXOver, x);
                break;
            case 5:
                zunApply(paths[k], managers[k], kParamHiXOver, x);
                break;
            case 6:
                zunApply(paths[k], managers[k], kParamMode, x < 0.5f ? 0.0f : kSeriesValue);
                break;
            case 7:
                zunApply(paths[k], managers[k], kParamMidType, x);
                break;
            case 8:
                zunApply(paths[k], managers[k], kParamCompress, x);
                break;
            default:
                break;
            }
        }
        // Subtracting from 3 swaps 1 and 2, so the form stays changed until this event is drawn
        // again.
        if (what == 9) outputChannels = 3 - outputChannels; // stereo <-> mono
        if (what == 10) inputChannels = 3 - inputChannels;
        // Event 11: a not-a-number in the block, which the recovery at the next tick must clear alike.
        std::vector<float> left(input.left.begin() + start, input.left.begin() + start + n);
        std::vector<float> right(input.right.begin() + start, input.right.begin() + start + n);
        // The block was copied before this, so the bad samples do not remain in the input. They
        // sit at different places in the two channels, which makes each channel's recovery matter
        // on its own.
        if (what == 11) left[n / 2] = right[0] = std::numeric_limits<float>::quiet_NaN();
        const float* in[2] = {left.data(), right.data()};
        // The ladders' alternating value is shared by all instances: both paths start each block from the
        // same one (an odd mono block would otherwise hand the other path the opposite sign).
        const double sharedOffset = kqsp_filter_kq_moog::getSharedOffset();
        for (int k = 0; k < 2; ++k)
        {
            // Processing moves the shared value on, so it is set again before each of the two
            // paths and not once per block.
            kqsp_filter_kq_moog::setSharedOffset(sharedOffset);
            float* out[2] = {outputs[k].left.data() + start, outputs[k].right.data() + start};
            if (k == 0)
                paths[k].process(in, out, n, inputChannels, outputChannels);
            else
                zunReferenceFrame::process(paths[k], in, out, n, inputChannels, outputChannels, managers[k]);
        }
        start += n;
    }
    ASSERT_TRUE(bitIdentical(outputs[0].left, outputs[1].left));
    ASSERT_TRUE(bitIdentical(outputs[0].right, outputs[1].right));
}

// "Finkle Foundry " (Warp, RingMod, Clip), "Series - Error Prone", "Multi Init", "Series - Superwarp".
INSTANTIATE_TEST_SUITE_P(ProgramsAndScripts, SignalPathLifecycle,
                         ::testing::Values(LifecycleCase{4, 21}, LifecycleCase{4, 22}, LifecycleCase{29, 23},
                                           LifecycleCase{0, 24}, LifecycleCase{37, 25},
                                           LifecycleCase{37, 26}));

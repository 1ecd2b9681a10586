// The plug-in object driven by direct calls, with a host callback that records requests and answers
// pin queries from a configurable state.

#include "shell/Ferrovox.h"

#include "dsp/kqsp_system_rate.h"
#include "engines/zunClip.h"
#include "params/zunFactoryPrograms.h"
#include "tests/shell/zunTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// One call of the host callback, without its effect and pointer arguments.
struct Request
{
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
};

// Globals, because the host callback is a plain function with no place for a test's own context;
// SetUp resets them before each FerrovoxDirect test.
std::vector<Request> requests;
bool inputPin1Connected = true;
bool outputPin1Connected = true;
bool hostAnswersPins = true;

intptr_t recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float opt)
{
    requests.push_back({opcode, index, value, opt});
    if (opcode == audioMasterVersion) return 2400;
    // Only the second pin (index 1) is configurable. value 0 asks about an input, anything else
    // about an output, and the answer is inverted: 0 means connected, 1 not connected. With
    // inputPin1Connected false, index 1 and value 0 return 1. Falling through to the final 0
    // therefore also reads as connected.
    if (opcode == audioMasterPinConnected && hostAnswersPins && index == 1)
        return (value == 0 ? inputPin1Connected : outputPin1Connected) ? 0 : 1;
    return 0;
}

class FerrovoxDirect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        requests.clear();
        inputPin1Connected = outputPin1Connected = hostAnswersPins = true;
        effect = std::make_unique<Ferrovox>(recordingHost);
        // Requests made during construction are dropped, so that a test counts only its own.
        requests.clear();
    }
    std::unique_ptr<Ferrovox> effect;
};

class EditorSpy final : public AEffEditor
{
public:
    // seen belongs to the test and must outlive the spy.
    explicit EditorSpy(AudioEffect* effect, std::vector<int>* seen) : AEffEditor(effect), seen(seen) {}
    void setParameter(int index, float) noexcept override { seen->push_back(index); }

private:
    std::vector<int>* seen;
};
} // namespace

TEST_F(FerrovoxDirect, StartsWithProgramZeroApplied)
{
    EXPECT_EQ(effect->getProgram(), 0);
    for (int i = 0; i < kNumParameters; ++i)
    {
        // Live value, program record and manager must hold the same float, not merely a close one.
        EXPECT_EQ(effect->getParameter(i), effect->getProgramRecord(0).value(i)) << i;
        EXPECT_EQ(effect->getParameter(i), effect->getParameterManager().getNormalised(i)) << i;
    }
}

TEST_F(FerrovoxDirect, SetParameterWritesTheCurrentRecordAndTheManagerOnly)
{
    effect->setProgram(12);
    // Program 11 is the control: a write that reached the neighbouring record would show there.
    const float otherBefore = effect->getProgramRecord(11).value(kParamFiltFreq);
    effect->setParameter(kParamFiltFreq, 0.125f);
    EXPECT_EQ(effect->getProgramRecord(12).value(kParamFiltFreq), 0.125f);
    EXPECT_EQ(effect->getParameterManager().getNormalised(kParamFiltFreq), 0.125f);
    EXPECT_EQ(effect->getProgramRecord(11).value(kParamFiltFreq), otherBefore);
    EXPECT_TRUE(requests.empty());
}

TEST_F(FerrovoxDirect, SetParameterAutomatedSetsThenTellsTheHost)
{
    effect->setParameterAutomated(kParamOutput, 0.4f);
    EXPECT_EQ(effect->getParameter(kParamOutput), 0.4f);
    // The host gets exactly one request, which carries the new value in opt.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].opcode, audioMasterAutomate);
    EXPECT_EQ(requests[0].index, kParamOutput);
    EXPECT_EQ(requests[0].opt, 0.4f);
}

TEST_F(FerrovoxDirect, EditGesturesReachTheHost)
{
    effect->beginEdit(kParamHiGain);
    effect->endEdit(kParamHiGain);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(requests[1].opcode, audioMasterEndEdit);
    EXPECT_EQ(requests[1].index, kParamHiGain);
}

TEST_F(FerrovoxDirect, AttachedEditorSetsTheFlagAndSeesEveryIndex)
{
    std::vector<int> seen;
    effect->setEditor(std::make_unique<EditorSpy>(effect.get(), &seen));
    EXPECT_TRUE(effect->getAeffect()->flags & effFlagsHasEditor);
    const float before = effect->getParameter(kParamMode);
    effect->setParameter(kParamMode, 1.0f);
    // 30 lies outside the parameter table, yet the editor is told of it as well.
    effect->setParameter(30, 0.5f);
    EXPECT_EQ(seen, (std::vector<int>{kParamMode, 30}));
    effect->setParameter(kParamMode, before);
    // The spy is detached here because it points at seen, which ends with this body while effect
    // lives until the fixture is destroyed.
    effect->setEditor(nullptr);
    EXPECT_FALSE(effect->getAeffect()->flags & effFlagsHasEditor);
}

struct PinCase
{
    bool answers;
    bool inputConnected;
    bool outputConnected;
    int32_t inputChannels;
    int32_t outputChannels;
};

TEST_F(FerrovoxDirect, ResumeTakesTheChannelCountsFromTheSecondPins)
{
    // The last row has both pins unconnected but a host that does not answer; its 0 reads as
    // connected, giving 2 and 2.
    const PinCase cases[] = {{true, true, true, 2, 2},
                             {true, false, true, 1, 2},
                             {true, true, false, 2, 1},
                             {true, false, false, 1, 1},
                             {false, false, false, 2, 2}};
    for (const PinCase& c : cases)
    {
        hostAnswersPins = c.answers;
        inputPin1Connected = c.inputConnected;
        outputPin1Connected = c.outputConnected;
        // The channel counts are taken on resume, so the flags must be set before it; suspend
        // closes each round before the next resume.
        effect->resume();
        EXPECT_EQ(effect->getInputChannels(), c.inputChannels);
        EXPECT_EQ(effect->getOutputChannels(), c.outputChannels);
        effect->suspend();
    }
}

TEST(FerrovoxWithoutHost, WorksWithoutAHostCallback)
{
    Ferrovox effect(nullptr);
    effect.resume();
    EXPECT_EQ(effect.getOutputChannels(), 2);
    // With no host to tell, the value must still be set.
    effect.setParameterAutomated(kParamInput, 0.5f);
    EXPECT_EQ(effect.getParameter(kParamInput), 0.5f);
}

// The signal path and the factory programs seen through the object.
namespace
{
// Positions in the list of types. A type parameter stores them as position / 7, so kClipType is
// 4/7 = 0.571429, the value that program 40 holds for the high band.
constexpr int kClipType = 4;
constexpr int kWarpType = 5;
constexpr int kSaturateType = 2;

// A host that answers only the version request; pins therefore count as connected.
intptr_t versionOnlyHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

class FerrovoxObject : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, and the member initialiser makes the effect before
    // SetUp runs, so resume has an object to work on.
    void SetUp() override { effect->resume(); }

    /// Renders input through the object's processReplacing in blocks.
    zunStereoBuffer render(const zunStereoBuffer& input, int blockSize = 512)
    {
        // The length comes from left, so right must be at least as long. The last block takes what
        // remains: 1000 frames at 512 give 512 and 488.
        const int frames = static_cast<int>(input.left.size());
        zunStereoBuffer output{std::vector<float>(frames), std::vector<float>(frames)};
        for (int start = 0; start < frames; start += blockSize)
        {
            const int n = std::min(blockSize, frames - start);
            // The cast is needed because processReplacing takes its inputs as float**.
            float* in[2] = {const_cast<float*>(input.left.data()) + start,
                            const_cast<float*>(input.right.data()) + start};
            float* out[2] = {output.left.data() + start, output.right.data() + start};
            effect->processReplacing(in, out, n);
        }
        return output;
    }

    std::unique_ptr<Ferrovox> effect = std::make_unique<Ferrovox>(versionOnlyHost);
};

TEST_F(FerrovoxObject, ConstructionMakesTheFirstFactoryProgramCurrentAndApplied)
{
    EXPECT_EQ(effect->getProgram(), 0);
    char name[kVstMaxProgNameLen] = {};
    effect->getProgramName(name);
    EXPECT_STREQ(name, "Multi Init");
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ(effect->getParameter(i), zunFactoryPrograms[0].values[i]) << i;
    EXPECT_EQ(effect->getParameter(kParamInput), 0.5f); // program 0's value, not the parameter default
    for (int band = 0; band < kNumBands; ++band)
        EXPECT_EQ(effect->getSignalPath().getCurrentEngine(band, 0)->typeId(), 0);
    // resume alone must not advance the counter; no audio has been rendered yet.
    EXPECT_EQ(effect->getSignalPath().getControlCounter(), 0);
}

TEST_F(FerrovoxObject, EveryRecordHoldsItsFactoryProgram)
{
    for (int p = 0; p < kNumFactoryPrograms; ++p)
    {
        EXPECT_STREQ(effect->getProgramRecord(p).name, zunFactoryPrograms[p].name) << p;
        for (int i = 0; i < kNumParameters; ++i)
            EXPECT_EQ(effect->getProgramRecord(p).value(i), zunFactoryPrograms[p].values[i]) << p << " " << i;
    }
}

TEST_F(FerrovoxObject, ProgramFortyRunsClipWarpAndSaturateWithItsKnobs)
{
    effect->setProgram(40);
    char name[kVstMaxProgNameLen] = {};
    effect->getProgramName(name);
    EXPECT_STREQ(name, "Synth 1");
    EXPECT_EQ(effect->getParameter(kParamHiType), 0.571429f);
    const zunSignalPath& path = effect->getSignalPath();
    for (int channel = 0; channel < kNumChannels; ++channel)
    {
        // The cast gives null for another engine type, hence the assert before the getters.
        const auto* clip = dynamic_cast<const zunClip*>(path.getCurrentEngine(kBandHigh, channel));
        ASSERT_NE(clip, nullptr);
        // Knob value 0.695 becomes 9 * 0.695 + 1 = 7.255. It is written as a float expression
        // since the comparison is exact.
        EXPECT_EQ(clip->getGain(), 9.0f * 0.695f + 1.0f);
        EXPECT_EQ(clip->getLowerLimit(), -0.33f);
        EXPECT_EQ(clip->getUpperLimit(), 0.875f);
        EXPECT_EQ(path.getCurrentEngine(kBandMid, channel)->typeId(), kWarpType);
        EXPECT_EQ(path.getCurrentEngine(kBandLow, channel)->typeId(), kSaturateType);
    }
    EXPECT_EQ(path.getCurrentEngine(kBandHigh, 0)->typeId(), kClipType);
    EXPECT_EQ(path.getResonance(), 0.825f);
}

TEST_F(FerrovoxObject, SuspendJumpsTheControlsToTheCurrentProgram)
{
    effect->setProgram(63);
    // suspend comes after the program change, so that the new values are taken over at once. The
    // exact comparisons after just 64 frames leave no room for a gain still on its way.
    effect->suspend();
    render(zunTestSignal(64));
    const zunParameterManager& manager = effect->getParameterManager();
    const zunSignalPath& path = effect->getSignalPath();
    EXPECT_EQ(path.getInputGain(), manager.getProcessingValue(kParamInput));
    EXPECT_EQ(path.getOutputGain(), manager.getProcessingValue(kParamOutput));
    EXPECT_EQ(path.getMidGain(), 0.0f); // "Tiny 5" has its mid and low bands off
    EXPECT_EQ(path.getLowGain(), 0.0f);
}

TEST_F(FerrovoxObject, SampleRatesThatAreNotFiniteAndPositiveAreIgnored)
{
    // NaN compares false with everything, so a test for rate <= 0 alone would let it through;
    // infinity would pass such a test as well.
    for (float rate :
         {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        effect->setSampleRate(rate);
        EXPECT_EQ(effect->getSampleRate(), 44100.0f);
        EXPECT_EQ(effect->getSignalPath().getAppliedSampleRate(), 44100.0f);
    }
    effect->setSampleRate(96000.0f);
    EXPECT_EQ(effect->getSampleRate(), 96000.0f);
    EXPECT_EQ(effect->getSignalPath().getAppliedSampleRate(), 96000.0f);
    EXPECT_EQ(kqsp_systemSampleRate(), 96000.0f);
    // kqsp_systemSampleRate takes no object, so its rate is shared by the whole process; 44100 is
    // put back for the tests that follow.
    effect->setSampleRate(44100.0f);
}

TEST_F(FerrovoxObject, MeterLevelsShowTheBandsOfTheAudio)
{
    effect->suspend();
    render(zunTestSignal(8192));
    const zunMeterLevels levels = effect->getMeterLevels();
    EXPECT_GT(levels.low, 0.0f);
    EXPECT_GT(levels.mid, 0.0f);
    EXPECT_GT(levels.high, 0.0f);
    effect->setParameter(kParamHiActive, 0.0f);
    // 22050 frames are half a second at 44100 Hz, in which the high meter must fall to exactly 0
    // once its band is off.
    render(zunTestSignal(22050));
    EXPECT_EQ(effect->getMeterLevels().high, 0.0f);
}

TEST_F(FerrovoxObject, EngineSwitchByAProgramChangeKeepsEngineState)
{
    effect->setProgram(1); // "A Little Ring": "RingMod" on the high band
    // The address identifies the engine: coming back to program 1 must yield this same object, not
    // a new one, since its state can last only if the engine is kept. The render in between means
    // it has processed audio by then.
    const zunDistortEngine* ring = effect->getSignalPath().getCurrentEngine(kBandHigh, 0);
    render(zunTestSignal(1000));
    effect->setProgram(0);
    EXPECT_NE(effect->getSignalPath().getCurrentEngine(kBandHigh, 0), ring);
    effect->setProgram(1);
    EXPECT_EQ(effect->getSignalPath().getCurrentEngine(kBandHigh, 0), ring);
}
} // namespace

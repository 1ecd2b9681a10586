// The plug-in object driven by direct calls, with a host callback that records requests and answers
// pin queries from a configurable state.

#include "shell/Ferrovox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
struct Request
{
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
};

std::vector<Request> requests;
bool inputPin1Connected = true;
bool outputPin1Connected = true;
bool hostAnswersPins = true;

intptr_t recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float opt)
{
    requests.push_back({opcode, index, value, opt});
    if (opcode == audioMasterVersion)
        return 2400;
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
        requests.clear();
    }
    std::unique_ptr<Ferrovox> effect;
};

class EditorSpy final : public AEffEditor
{
public:
    explicit EditorSpy(AudioEffect* effect, std::vector<int>* seen) : AEffEditor(effect), seen(seen) {}
    void setParameter(int index, float) noexcept override { seen->push_back(index); }

private:
    std::vector<int>* seen;
};
} // namespace

TEST_F(FerrovoxDirect, StartsWithProgramZeroAppliedAndAllRecordsEqual)
{
    EXPECT_EQ(effect->getProgram(), 0);
    for (int i = 0; i < kNumParameters; ++i)
    {
        EXPECT_EQ(effect->getParameter(i), effect->getProgramRecord(0).value(i)) << i;
        EXPECT_EQ(effect->getParameter(i), effect->getParameterManager().getNormalised(i)) << i;
    }
    for (int p = 0; p < Ferrovox::kNumPrograms; ++p)
        EXPECT_STREQ(effect->getProgramRecord(p).name, "init") << p;
}

TEST_F(FerrovoxDirect, SetParameterWritesTheCurrentRecordAndTheManagerOnly)
{
    effect->setProgram(12);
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
    effect->setParameter(30, 0.5f);
    EXPECT_EQ(seen, (std::vector<int>{kParamMode, 30}));
    effect->setParameter(kParamMode, before);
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
    effect.setParameterAutomated(kParamInput, 0.5f);
    EXPECT_EQ(effect.getParameter(kParamInput), 0.5f);
}

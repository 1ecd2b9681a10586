// The host entry of processReplacing: which blocks reach the effect, with the entry made for fixed
// channel counts and with the general one that checks the declared counts.

#include "shell/AudioEffect.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class CountingEffect final : public AudioEffect
{
public:
    CountingEffect() : AudioEffect(nullptr, 1, 1) {}

    /// The fixed entry for two inputs and two outputs, as the plug-in installs it.
    void fixStereo() noexcept { fixChannelCounts<CountingEffect, 2, 2>(); }

    void processReplacing(float**, float**, int32_t sampleFrames) noexcept override
    {
        ++blocks;
        lastFrames = sampleFrames;
    }

    int blocks = 0;
    int32_t lastFrames = 0;
};

float samples[4][8];
float* both[2] = {samples[0], samples[1]};
float* bothOut[2] = {samples[2], samples[3]};
float* secondMissing[2] = {samples[0], nullptr};
float* firstMissing[2] = {nullptr, samples[1]};

struct EntryCase
{
    const char* what;
    float** inputs;
    float** outputs;
    int32_t frames;
    bool processed;
};

void expectCases(CountingEffect& effect, const std::vector<EntryCase>& cases)
{
    AEffect* e = effect.getAeffect();
    for (const EntryCase& c : cases)
    {
        effect.blocks = 0;
        e->processReplacing(e, c.inputs, c.outputs, c.frames);
        EXPECT_EQ(effect.blocks, c.processed ? 1 : 0) << c.what;
        if (c.processed)
        {
            EXPECT_EQ(effect.lastFrames, c.frames) << c.what;
        }
    }
}
} // namespace

TEST(AudioEffectEntry, FixedCountsEntrySkipsBlocksWithAMissingPointerOrNoFrames)
{
    CountingEffect effect;
    effect.fixStereo();
    EXPECT_EQ(effect.getAeffect()->numInputs, 2);
    EXPECT_EQ(effect.getAeffect()->numOutputs, 2);
    expectCases(effect, {
                            {"all there", both, bothOut, 64, true},
                            {"one frame", both, bothOut, 1, true},
                            {"no frames", both, bothOut, 0, false},
                            {"negative frames", both, bothOut, -3, false},
                            {"no input array", nullptr, bothOut, 64, false},
                            {"no output array", both, nullptr, 64, false},
                            {"second input missing", secondMissing, bothOut, 64, false},
                            {"first input missing", firstMissing, bothOut, 64, false},
                            {"second output missing", both, secondMissing, 64, false},
                            {"first output missing", both, firstMissing, 64, false},
                        });
}

TEST(AudioEffectEntry, ChangingACountAfterwardsChecksTheDeclaredCountsAgain)
{
    // One channel per side declared after the fixed stereo entry: a host hands over arrays of one
    // pointer, and the entry must neither look past them nor refuse them.
    CountingEffect effect;
    effect.fixStereo();
    effect.setNumInputs(1);
    effect.setNumOutputs(1);
    expectCases(effect, {
                            {"one pointer each", secondMissing, secondMissing, 16, true},
                            {"the one input missing", firstMissing, both, 16, false},
                            {"the one output missing", both, firstMissing, 16, false},
                        });
}

TEST(AudioEffectEntry, NullRecordOrObjectIsSkipped)
{
    CountingEffect effect;
    effect.fixStereo();
    AEffect* e = effect.getAeffect();
    e->processReplacing(nullptr, both, bothOut, 8);
    void* object = e->object;
    e->object = nullptr;
    e->processReplacing(e, both, bothOut, 8);
    e->object = object;
    EXPECT_EQ(effect.blocks, 0);
}

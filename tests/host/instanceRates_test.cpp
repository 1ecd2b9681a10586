// Instances of one process at different sample rates, through the built Ferrovox.so: a host may run
// an offline bounce beside live playback, or scan the plug-in in-process. Each instance's "RingMod"
// must play the frequency its knob names at its own rate, whatever the others do.

#include "host/HostedPlugin.h"
#include "params/zunParameterIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr float kRingModType = 1.0f;  // normalised value of engine type 7 of 0..7
constexpr float kKnobFor440Hz = 0.5f; // 800 Hz x 0.5 + 40 Hz
constexpr double kExpectedHz = 440.0;

std::unique_ptr<HostedPlugin> pluginAt(float rateHz)
{
    auto p = std::make_unique<HostedPlugin>(FERROVOX_PLUGIN_PATH);
    EXPECT_TRUE(p->isLoaded()) << p->loadError();
    p->open();
    p->setSampleRate(rateHz);
    p->setBlockSize(512);
    p->resume();
    return p;
}

/// The low band on "RingMod" at full depth, a sine modulator at 440 Hz; program 0 leaves the other bands
/// on "Thru" and the filter open.
void ringModAt440Hz(HostedPlugin& p)
{
    p.setParameter(kParamLoType, kRingModType);
    p.setParameter(kParamLoKnob1, 1.0f);
    p.setParameter(kParamLoKnob3, 0.0f);
    p.setParameter(kParamLoKnob2, kKnobFor440Hz);
}

/// The frequency of the output for a constant input, which the low band passes whole: the modulator's.
double playedHz(HostedPlugin& p, float rateHz)
{
    const int frames = static_cast<int>(rateHz); // one second
    constexpr int kBlock = 512;
    constexpr int kSettleFrames = 8192;
    std::vector<float> in(kBlock, 0.25f), outL(kBlock), outR(kBlock);
    // Sign changes with a little hysteresis, so the ladder's tiny alternating offset at a zero crossing
    // counts once.
    constexpr float kHysteresis = 1e-4f;
    int crossings = 0;
    bool positive = false;
    for (int done = -kSettleFrames; done < frames; done += kBlock)
    {
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        p.processReplacing(inputs, outputs, kBlock);
        for (float y : outL)
        {
            if (positive ? y < -kHysteresis : y > kHysteresis)
            {
                positive = !positive;
                if (done >= 0) ++crossings;
            }
        }
    }
    const int counted = (frames + kBlock - 1) / kBlock * kBlock;
    return crossings / 2.0 * rateHz / counted;
}

struct RateCase
{
    float firstHz, otherHz;
};

class InstanceRates : public ::testing::TestWithParam<RateCase>
{
};

// The knob set after the other instance took its rate, as after a program or knob change.
TEST_P(InstanceRates, EachInstancesRingModFollowsItsOwnRate)
{
    const RateCase c = GetParam();
    auto first = pluginAt(c.firstHz);
    auto other = pluginAt(c.otherHz);
    ringModAt440Hz(*first);
    ringModAt440Hz(*other);
    EXPECT_NEAR(playedHz(*first, c.firstHz), kExpectedHz, 2.0) << "instance at " << c.firstHz;
    EXPECT_NEAR(playedHz(*other, c.otherHz), kExpectedHz, 2.0) << "instance at " << c.otherHz;

    // A program change in the first instance, once the other has moved on to yet another rate.
    other->suspend();
    other->setSampleRate(c.firstHz * 2.0f);
    other->resume();
    first->setProgram(1);
    first->setProgram(0);
    ringModAt440Hz(*first);
    EXPECT_NEAR(playedHz(*first, c.firstHz), kExpectedHz, 2.0) << "after a program change";
}

INSTANTIATE_TEST_SUITE_P(TwoRates, InstanceRates,
                         ::testing::Values(RateCase{44100.0f, 96000.0f}, RateCase{96000.0f, 44100.0f},
                                           RateCase{48000.0f, 22050.0f}));

// An instance created after another took a different rate starts at its own default of 44100 Hz, and
// setting that rate explicitly changes nothing.
TEST(InstanceRatesCreation, NewInstanceAfterAnotherAtNinetySixKilohertzPlaysItsOwnRate)
{
    auto other = pluginAt(96000.0f);
    auto created = std::make_unique<HostedPlugin>(FERROVOX_PLUGIN_PATH);
    ASSERT_TRUE(created->isLoaded());
    created->open();
    created->resume();
    ringModAt440Hz(*created);
    EXPECT_NEAR(playedHz(*created, 44100.0f), kExpectedHz, 2.0);
    created->setSampleRate(44100.0f);
    ringModAt440Hz(*created);
    EXPECT_NEAR(playedHz(*created, 44100.0f), kExpectedHz, 2.0);
}
} // namespace

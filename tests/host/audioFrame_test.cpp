// The audio frame and the factory programs as a host meets them: through the built Ferrovox.so and
// its binary interface only.

#include "host/HostedPlugin.h"
#include "params/zunFactoryPrograms.h"
#include "params/zunParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr int kRate = 44100;

struct Stereo
{
    std::vector<float> left, right;
};

// Builds the same signal on every call, since the generator starts from a fixed seed; tests can
// therefore compare separate renders bit for bit. Left carries 110 Hz and right 2500 Hz, with the
// noise inverted between them, so swapped or merged channels would show.
Stereo noiseAndTones(int frames)
{
    Stereo s{std::vector<float>(frames), std::vector<float>(frames)};
    std::uint32_t state = 99;
    for (int i = 0; i < frames; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits give 0 to 16777215, which a float holds exactly; dividing by 2^24 and
        // taking off 0.5 gives noise from -0.5 to just under 0.5. With the tone, a sample stays
        // within about 0.2 * 0.5 + 0.3 = 0.4.
        const float noise = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
        s.left[i] =
            0.2f * noise + 0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 110.0 * i / kRate));
        s.right[i] =
            -0.2f * noise + 0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 2500.0 * i / kRate));
    }
    return s;
}

class FerrovoxAudio : public ::testing::Test
{
protected:
    void SetUp() override { plugin = load(); }

    // Static and returning a new instance, so a test can render several plug-ins that share no
    // state. It stops short of resume(): tests first choose the program, parameters and pins. The
    // check is EXPECT because ASSERT cannot be used in a function that returns a value.
    static std::unique_ptr<HostedPlugin> load()
    {
        auto p = std::make_unique<HostedPlugin>(FERROVOX_PLUGIN_PATH);
        EXPECT_TRUE(p->isLoaded()) << p->loadError();
        p->open();
        p->setSampleRate(kRate);
        p->setBlockSize(512);
        return p;
    }

    /// Renders input in blocks; the right output starts as sentinels, so a mono form shows them. Without
    /// a second input its buffer holds not-a-number, which must never be read.
    static Stereo render(HostedPlugin& p, const Stereo& input, int blockSize, bool secondInput = true)
    {
        const int frames = static_cast<int>(input.left.size());
        Stereo output{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 123.0f)};
        std::vector<float> unconnected(frames, std::numeric_limits<float>::quiet_NaN());
        for (int start = 0; start < frames; start += blockSize)
        {
            // The last block may be shorter: 6000 frames in blocks of 512 make 11 full blocks and
            // one of 368.
            const int n = std::min(blockSize, frames - start);
            // The casts only fit the non-const pointer type of processReplacing(); the shared
            // input must come out unchanged, as tests render it more than once.
            float* in[2] = {const_cast<float*>(input.left.data()) + start,
                            (secondInput ? const_cast<float*>(input.right.data()) : unconnected.data()) +
                                start};
            float* out[2] = {output.left.data() + start, output.right.data() + start};
            p.processReplacing(in, out, n);
        }
        return output;
    }

    std::unique_ptr<HostedPlugin> plugin;
};

// Compares bit patterns, not values: 0.0 and -0.0 count as different, and a not-a-number equals
// itself when its bits match. The size test comes first because std::equal reads as many elements
// of b as a has.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](float x, float y)
                      { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); });
}

// Root mean square of the samples from index `from` on, which lets a caller leave out the settling
// time at the start. `from` must be below v.size(), or the division has no samples to count.
double rms(const std::vector<float>& v, std::size_t from)
{
    double sum = 0.0;
    for (std::size_t i = from; i < v.size(); ++i)
        sum += static_cast<double>(v[i]) * v[i];
    return std::sqrt(sum / static_cast<double>(v.size() - from));
}

TEST_F(FerrovoxAudio, StartsOnMultiInitWithItsInputLevel)
{
    EXPECT_EQ(plugin->getProgramName(), "Multi Init");
    EXPECT_EQ(plugin->getParameter(kParamInput), 0.5f);
    EXPECT_EQ(plugin->getParameterDisplay(kParamInput), "  -7");
}

TEST_F(FerrovoxAudio, ProgramFortyIsSynthOneWithClipOnTheHighBand)
{
    plugin->setProgram(40);
    EXPECT_EQ(plugin->getProgramName(), "Synth 1");
    EXPECT_EQ(plugin->getParameterDisplay(kParamHiType), "Clip");
    EXPECT_EQ(plugin->getParameter(kParamHiKnob1), 0.695f);
    EXPECT_EQ(plugin->getParameter(kParamHiKnob2), 0.33f);
    EXPECT_EQ(plugin->getParameter(kParamHiKnob3), 0.875f);
}

TEST_F(FerrovoxAudio, FactoryNamesComeBackWholeTrailingSpacesIncluded)
{
    // A host's 24-byte buffer holds 23 characters: only the two longest names are cut.
    for (int p = 0; p < kNumFactoryPrograms; ++p)
    {
        const std::string name = zunFactoryPrograms[p].name;
        EXPECT_EQ(plugin->getProgramNameIndexed(p), std::optional<std::string>(name.substr(0, 23))) << p;
    }
    EXPECT_EQ(plugin->getProgramNameIndexed(8), std::optional<std::string>("Knocker "));
    plugin->setProgram(33);
    EXPECT_EQ(plugin->getProgramName(), "Series - Mr. Crunchy ");
    EXPECT_FALSE(plugin->getProgramNameIndexed(64).has_value());
}

TEST_F(FerrovoxAudio, BlocksOfOneSevenAnd512GiveTheSameSamples)
{
    const Stereo input = noiseAndTones(6000);
    std::vector<Stereo> outputs;
    // Size 1 is the reference the others are compared with. 7 does not divide 6000, so that pass
    // ends on a single frame after 857 full blocks.
    for (int blockSize : {1, 7, 512})
    {
        // Each pass needs its own instance: oscillator or filter state left by the previous pass
        // would change the samples.
        auto p = load();
        p->setProgram(38); // three ring modulators in series: oscillator state everywhere
        p->resume();
        outputs.push_back(render(*p, input, blockSize));
    }
    for (std::size_t i = 1; i < outputs.size(); ++i)
    {
        EXPECT_TRUE(sameBits(outputs[0].left, outputs[i].left));
        EXPECT_TRUE(sameBits(outputs[0].right, outputs[i].right));
    }
}

TEST_F(FerrovoxAudio, MultiAndSeriesAreIdenticalWithThruEnginesAndEqualGains)
{
    const Stereo input = noiseAndTones(8192);
    Stereo outputs[2];
    for (int mode = 0; mode < 2; ++mode)
    {
        auto p = load();
        p->setProgram(mode == 0 ? 0 : 24);
        // Set after setProgram(), which brings in the program's own values. Unequal gains would
        // weight the bands differently and the two modes could not match.
        for (int index : {kParamHiGain, kParamMidGain, kParamLoGain})
            p->setParameter(index, 0.7f);
        p->resume();
        outputs[mode] = render(*p, input, 512);
    }
    EXPECT_TRUE(sameBits(outputs[0].left, outputs[1].left));
    EXPECT_TRUE(sameBits(outputs[0].right, outputs[1].right));
}

TEST_F(FerrovoxAudio, OutputNeverLeavesFullScale)
{
    plugin->setProgram(10); // "Lambast"
    plugin->setParameter(kParamOutput, 1.0f);
    plugin->resume();
    Stereo input = noiseAndTones(8192);
    // Only the left channel is driven, its tone alone to a peak of 0.3 * 20 = 6, far over full
    // scale; the right keeps its normal level, so both cases are covered.
    for (float& s : input.left)
        s *= 20.0f;
    const Stereo output = render(*plugin, input, 256);
    // A not-a-number fails this as well, since its comparison with 1.0 is false.
    for (float s : output.left)
        ASSERT_LE(std::fabs(s), 1.0f);
    for (float s : output.right)
        ASSERT_LE(std::fabs(s), 1.0f);
}

TEST_F(FerrovoxAudio, SecondOutputPinDisconnectedGivesTheMonoFormThatLeavesBufferOneAlone)
{
    // Pins are set before resume(), because that is when the plug-in asks the host which pins are
    // connected.
    plugin->setOutputConnected(1, false);
    plugin->setInputConnected(1, false);
    plugin->resume();
    const Stereo output = render(*plugin, noiseAndTones(2048), 512, false);
    for (float s : output.right)
        ASSERT_EQ(s, 123.0f);
    // The left buffer starts at zero, so this shows the mono form really wrote output; an
    // untouched right buffer alone would also fit a plug-in that did nothing.
    EXPECT_GT(rms(output.left, 0), 0.01);
}

TEST_F(FerrovoxAudio, OneInputFeedsBothOutputsAlikeUpToTheLadderOffset)
{
    plugin->setInputConnected(1, false);
    plugin->resume();
    const Stereo output = render(*plugin, noiseAndTones(4096), 512, false);
    // A tolerance, not equality, because the two channels differ slightly by design. Reading the
    // unconnected input would bring in its not-a-number values and fail here too.
    for (std::size_t i = 0; i < output.left.size(); ++i)
        ASSERT_NEAR(output.left[i], output.right[i], 1e-4f) << i;
}

TEST_F(FerrovoxAudio, LowBandSwitchedOffStaysSilentAfterSuspend)
{
    // A 50 Hz tone lies wholly in the low band of "Multi Init" (split at 316 Hz).
    Stereo bass{std::vector<float>(16384), std::vector<float>(16384)};
    for (int i = 0; i < 16384; ++i)
        bass.left[i] = bass.right[i] =
            0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 50.0 * i / kRate));
    plugin->resume();
    // Measured over the second half only, after the filters have had 8192 frames, about 0.19 s or
    // nine periods of the tone, to settle. A full 0.5 sine has an RMS of about 0.35, so the 0.1
    // limit below leaves room for the band's gain.
    const double on = rms(render(*plugin, bass, 512).left, 8192);
    plugin->setParameter(kParamLoActive, 0.0f);
    plugin->suspend();
    plugin->resume();
    const double off = rms(render(*plugin, bass, 512).left, 4096);
    EXPECT_GT(on, 0.1);
    EXPECT_LT(off, on * 0.01); // at least 40 dB down: only the other bands' skirts remain
}

TEST_F(FerrovoxAudio, EditedProgramKeepsItsSoundAfterSwitchingAway)
{
    const Stereo input = noiseAndTones(4096);
    plugin->setProgram(12);
    plugin->setParameter(kParamMidType, 0.857143f); // "Degrade" instead of "Saturate"
    // Leaving program 12 and coming back must recall the edited value, not the factory one.
    plugin->setProgram(3);
    plugin->setProgram(12);
    EXPECT_EQ(plugin->getParameterDisplay(kParamMidType), "Degrade");
    plugin->suspend();
    plugin->resume();
    const Stereo edited = render(*plugin, input, 512);

    // The reference makes the same edit without the detour through program 3, so a difference in
    // the samples can come only from the switching.
    auto fresh = load();
    fresh->setProgram(12);
    fresh->setParameter(kParamMidType, 0.857143f);
    fresh->suspend();
    fresh->resume();
    const Stereo expected = render(*fresh, input, 512);
    // The high band's engine state differs only where a deselected engine kept state; "Love Those Mids"
    // runs stateless engines, so the samples agree.
    EXPECT_TRUE(sameBits(edited.left, expected.left));
}
} // namespace

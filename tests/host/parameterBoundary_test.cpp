// What a host may send at the parameter boundary, through the built Ferrovox.so: floats that are not
// normalised values (not-a-number, infinities, huge, negative and denormal ones) and MIDI data bytes
// with the eighth bit set. None may leave an instance silenced or out of range.

#include "host/HostedPlugin.h"
#include "params/zunParameterIds.h"
#include "tests/params/TemporaryDataHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
constexpr float kRate = 44100.0f;
constexpr int kBlock = 32; // one control tick per block, so a hostile value reaches the smoothers
constexpr int kWarmUpFrames = 4096;
constexpr int kCompareFrames = 2048;

std::unique_ptr<HostedPlugin> startedPlugin()
{
    auto p = std::make_unique<HostedPlugin>(FERROVOX_PLUGIN_PATH);
    EXPECT_TRUE(p->isLoaded()) << p->loadError();
    p->open();
    p->setSampleRate(kRate);
    p->setBlockSize(kBlock);
    p->resume();
    return p;
}

/// A running stereo test signal, 220 Hz and 3 kHz, rendered block by block.
class Player
{
public:
    explicit Player(HostedPlugin& plugin) : plugin(plugin) {}

    /// Renders frames and returns the output level in dB (RMS of both channels).
    double play(int frames)
    {
        double sum = 0.0;
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int done = 0; done < frames; done += kBlock)
        {
            for (int i = 0; i < kBlock; ++i, ++position)
            {
                const double t = position / double(kRate);
                inL[i] = float(0.3 * std::sin(2.0 * std::numbers::pi * 220.0 * t));
                inR[i] = float(0.2 * std::sin(2.0 * std::numbers::pi * 3000.0 * t));
            }
            float* in[2] = {inL.data(), inR.data()};
            float* out[2] = {outL.data(), outR.data()};
            plugin.processReplacing(in, out, kBlock);
            for (int i = 0; i < kBlock; ++i)
                sum += double(outL[i]) * outL[i] + double(outR[i]) * outR[i];
        }
        return 10.0 * std::log10(sum / (2.0 * frames) + 1e-30);
    }

private:
    HostedPlugin& plugin;
    long position = 0;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();
const float kHostileValues[] = {kNaN,   -kNaN, kInf,  -kInf,     1e30f,     -1e30f,
                                100.0f, 1e6f,  -1.0f, kDenormal, -kDenormal};

class ParameterBoundary : public ::testing::TestWithParam<int>
{
};

// Each hostile value reaches the parameter for one control tick while audio runs; then the value the
// parameter had comes back, and the level must be its twin's (which never saw the hostile value) at once.
TEST_P(ParameterBoundary, HostileValueDuringPlaybackLeavesTheLevelOfAnUntouchedTwin)
{
    const int index = GetParam();
    for (float hostile : kHostileValues)
    {
        auto subject = startedPlugin();
        auto twin = startedPlugin();
        Player subjectPlayer(*subject), twinPlayer(*twin);
        subjectPlayer.play(kWarmUpFrames);
        twinPlayer.play(kWarmUpFrames);
        const float valid = subject->getParameter(index);

        subject->setParameter(index, hostile);
        const float stored = subject->getParameter(index);
        EXPECT_TRUE(stored >= 0.0f && stored <= 1.0f) << "value " << hostile << " read back as " << stored;
        if (!std::isfinite(hostile))
        {
            EXPECT_EQ(stored, valid) << "a value that is not finite must be ignored: " << hostile;
        }
        subjectPlayer.play(kBlock);
        twinPlayer.play(kBlock);

        subject->setParameter(index, valid);
        const double subjectDb = subjectPlayer.play(kCompareFrames);
        const double twinDb = twinPlayer.play(kCompareFrames);
        EXPECT_NEAR(subjectDb, twinDb, 0.5) << "parameter " << index << ", hostile value " << hostile;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryParameter, ParameterBoundary, ::testing::Range(0, int(kNumParameters)));

// A value beyond 0..1 is kept as its nearest end, for the host to read back and for programs.
TEST(ParameterBoundaryLimits, ValuesOutsideTheRangeAreStoredAsItsEnds)
{
    auto plugin = startedPlugin();
    const struct
    {
        float sent, stored;
    } cases[] = {{1e30f, 1.0f}, {1.5f, 1.0f}, {-1e30f, 0.0f}, {-0.25f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases)
    {
        plugin->setParameter(kParamInput, c.sent);
        EXPECT_EQ(plugin->getParameter(kParamInput), c.stored) << c.sent;
        plugin->setProgram(1);
        plugin->setProgram(0);
        EXPECT_EQ(plugin->getParameter(kParamInput), c.stored) << "program record of " << c.sent;
    }
}

// A controller message's data bytes are 7 bits: a set eighth bit is not part of the value.
TEST(ParameterBoundaryMidi, ControllerDataBytesAreTakenAsSevenBits)
{
    TemporaryDataHome home;
    home.writeFile("21 7\n22 1\n");
    auto plugin = startedPlugin();
    const struct
    {
        uint8_t controller, value;
        int parameter;
        float expected;
    } cases[] = {
        {7, 0x80, kParamFiltFreq, 0.0f}, // value 0 with the eighth bit
        {7, 0xFF, kParamFiltFreq, 1.0f}, // value 127 with the eighth bit
        {7 | 0x80, 64, kParamFiltFreq, 64.0f / 127.0f},
        {1 | 0x80, 0x81, kParamFiltResn, 1.0f / 127.0f},
    };
    for (const auto& c : cases)
    {
        plugin->processEvents({{0, 0xB0, c.controller, c.value}});
        EXPECT_NEAR(plugin->getParameter(c.parameter), c.expected, 1e-6f)
            << "controller byte " << int(c.controller) << ", value byte " << int(c.value);
    }
}
} // namespace

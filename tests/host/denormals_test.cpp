// The processing call flushes denormals to zero for its own length, or in a short call reads denormal
// input as zero (the cost of denormal input is measured by the host benchmark). Through the built
// Ferrovox.so: a short call's denormal input plays as zeros of its sign, in the right channel and frame,
// and the host's own floating-point mode is the same after every call as before it.

#include "dsp/kqsp_denormal_scope.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int kBlock = 256;

std::unique_ptr<HostedPlugin> pluginOnProgram(int program)
{
    auto p = std::make_unique<HostedPlugin>(FERROVOX_PLUGIN_PATH);
    EXPECT_TRUE(p->isLoaded()) << p->loadError();
    p->open();
    p->setSampleRate(44100.0f);
    p->setBlockSize(kBlock);
    p->setProgram(program);
    p->suspend();
    p->resume();
    return p;
}

/// Renders kFrames frames of a constant input in blocks of the given size.
void render(HostedPlugin& p, int blockFrames, float value)
{
    constexpr int kFrames = 4096;
    const std::vector<float> input(kFrames, value);
    std::vector<float> outL(kFrames), outR(kFrames);
    for (int start = 0; start < kFrames; start += blockFrames)
    {
        float* in[2] = {const_cast<float*>(input.data()) + start, const_cast<float*>(input.data()) + start};
        float* outs[2] = {outL.data() + start, outR.data() + start};
        p.processReplacing(in, outs, std::min(blockFrames, kFrames - start));
    }
}

// The mode's control bits; on x86-64 the register also holds sticky exception flags, which any
// arithmetic may raise and which are no part of the mode.
#if defined(__x86_64__) || defined(__i386__)
constexpr kqsp_denormal_scope::Mode kControlBits = ~kqsp_denormal_scope::Mode{0x3F};
#else
constexpr kqsp_denormal_scope::Mode kControlBits = ~kqsp_denormal_scope::Mode{0};
#endif
} // namespace

// A host that keeps denormals and one that flushes them itself both get their mode back, from long
// calls and from short ones, with normal and with denormal input.
TEST(DenormalsHostMode, TheHostsFloatingPointModeIsTheSameAfterEveryCall)
{
    using Mode = kqsp_denormal_scope::Mode;
    auto p = pluginOnProgram(0);
    const Mode original = kqsp_denormal_scope::readMode();
    for (const Mode host : {Mode(original & ~kqsp_denormal_scope::kFlushBits),
                            Mode(original | kqsp_denormal_scope::kFlushBits)})
        for (int blockFrames : {kBlock, 1, 7, 32})
            for (float input : {0.25f, 1e-40f})
            {
                kqsp_denormal_scope::writeMode(host);
                render(*p, blockFrames, input);
                EXPECT_EQ(kqsp_denormal_scope::readMode() & kControlBits, host & kControlBits)
                    << blockFrames << "-frame blocks of " << input;
            }
    kqsp_denormal_scope::writeMode(original);
}

// Short calls, where denormal input is read as zero by the call itself: the output is bit for bit that
// of a twin given the input with those samples zeroed (sign kept), denormals in either channel.
TEST(DenormalsShortCalls, DenormalInputSamplesPlayAsSignedZerosInTheirChannelAndFrame)
{
    constexpr int kFrames = 2048;
    std::vector<float> left(kFrames), right(kFrames);
    uint32_t state = 11;
    for (int i = 0; i < kFrames; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const float normal = float(int32_t(state >> 8) - (1 << 23)) / float(1 << 24);
        const float denormal = (state & 2u ? 1e-40f : -2e-39f) * float(1 + (state >> 30));
        left[i] = state % 5 == 0 ? denormal : normal;
        right[i] = state % 7 == 0 ? denormal : -normal;
    }
    const auto zeroed = [](std::vector<float> samples)
    {
        for (float& x : samples)
            if (std::fpclassify(x) == FP_SUBNORMAL) x = std::signbit(x) ? -0.0f : 0.0f;
        return samples;
    };
    const std::vector<float> zeroedLeft = zeroed(left), zeroedRight = zeroed(right);
    for (int blockFrames : {1, 7, 31})
    {
        auto subject = pluginOnProgram(4);
        auto twin = pluginOnProgram(4);
        std::vector<float> outs[2][2];
        for (auto& pair : outs)
            for (auto& channel : pair)
                channel.assign(kFrames, 0.0f);
        for (int start = 0; start < kFrames; start += blockFrames)
        {
            const int n = std::min(blockFrames, kFrames - start);
            float* in[2] = {left.data() + start, right.data() + start};
            float* inZeroed[2] = {const_cast<float*>(zeroedLeft.data()) + start,
                                  const_cast<float*>(zeroedRight.data()) + start};
            float* out[2] = {outs[0][0].data() + start, outs[0][1].data() + start};
            float* outTwin[2] = {outs[1][0].data() + start, outs[1][1].data() + start};
            subject->processReplacing(in, out, n);
            twin->processReplacing(inZeroed, outTwin, n);
        }
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ(std::memcmp(outs[0][channel].data(), outs[1][channel].data(), kFrames * sizeof(float)),
                      0)
                << blockFrames << "-frame blocks, channel " << channel;
    }
}

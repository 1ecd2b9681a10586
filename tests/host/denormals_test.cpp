// The processing call flushes denormals to zero for its own length (the cost of denormal input is
// measured by the host benchmark); through the built Ferrovox.so, the host's own floating-point mode is
// the same after every call as before it.

#include "dsp/kqsp_denormal_scope.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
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

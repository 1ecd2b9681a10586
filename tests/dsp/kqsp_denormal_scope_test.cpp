#include "dsp/kqsp_denormal_scope.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
// Out of line and through volatile operands, so the compiler cannot fold the products at build time,
// where the processor's mode plays no part.
[[gnu::noinline]] float product(float a, float b)
{
    volatile float x = a;
    volatile float y = b;
    return x * y;
}

constexpr float kDenormal = 1e-40f;

// The mode's control bits; on x86-64 the register also holds sticky exception flags, which are no part
// of the mode.
#if defined(__x86_64__) || defined(__i386__)
constexpr kqsp_denormal_scope::Mode kControlBits = ~kqsp_denormal_scope::Mode{0x3F};
#else
constexpr kqsp_denormal_scope::Mode kControlBits = ~kqsp_denormal_scope::Mode{0};
#endif
constexpr float kSmallestNormal = std::numeric_limits<float>::min();

struct ModeCase
{
    const char* name;
    bool hostFlushes; // the thread already flushes when the scope starts
};

class KqspDenormalScope : public ::testing::TestWithParam<ModeCase>
{
};

TEST_P(KqspDenormalScope, FlushesOperandsAndResultsInsideAndRestoresTheModeOnExit)
{
    using Mode = kqsp_denormal_scope::Mode;
    const Mode original = kqsp_denormal_scope::readMode();
    const Mode host = GetParam().hostFlushes ? original | kqsp_denormal_scope::kFlushBits
                                             : original & ~kqsp_denormal_scope::kFlushBits;
    kqsp_denormal_scope::writeMode(host);
    {
        const kqsp_denormal_scope scope;
        EXPECT_EQ(product(kDenormal, 1.0f), 0.0f);       // a denormal operand reads as zero
        EXPECT_EQ(product(kSmallestNormal, 0.5f), 0.0f); // a denormal result becomes zero
        EXPECT_EQ(product(0.75f, 3.0f), 2.25f);          // normal arithmetic is untouched
    }
    EXPECT_EQ(kqsp_denormal_scope::readMode() & kControlBits, host & kControlBits);
    if (!GetParam().hostFlushes)
    {
        EXPECT_EQ(product(kDenormal, 1.0f), kDenormal);
    }
    kqsp_denormal_scope::writeMode(original);
}

INSTANTIATE_TEST_SUITE_P(HostModes, KqspDenormalScope,
                         ::testing::Values(ModeCase{"HostKeepsDenormals", false},
                                           ModeCase{"HostFlushes", true}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace

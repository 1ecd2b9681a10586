// Which host requests carry a scale factor, and the zoom each factor gives.

#include "editor/zunZoom.h"
#include "shell/vstInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Checks the three steps from a host request to the zoom in use: recognising a scale message by
// its index and value, turning its factor into zoom 1 or 2, and choosing between the host's zoom
// and the user's. The value kNone stands for no zoom from the host.
constexpr int32_t kPreS = fourCharCode('P', 'r', 'e', 'S');
constexpr intptr_t kAeCs = fourCharCode('A', 'e', 'C', 's');

struct MessageCase
{
    int32_t index;
    intptr_t value;
    bool isScale;
};

struct FactorCase
{
    float factor;
    int zoom;
};
} // namespace

class ZunZoomMessages : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(ZunZoomMessages, AreTheHostsScaleFormsOnly)
{
    EXPECT_EQ(zunZoom::isScaleMessage(GetParam().index, GetParam().value), GetParam().isScale);
}

// Either code is enough when the other field is 0. The reversed spelling and the two codes in
// swapped fields must be refused.
INSTANTIATE_TEST_SUITE_P(Forms, ZunZoomMessages,
                         ::testing::Values(MessageCase{kPreS, kAeCs, true}, MessageCase{kPreS, 0, true},
                                           MessageCase{0, kAeCs, true}, MessageCase{0, 0, false},
                                           MessageCase{fourCharCode('S', 'e', 'r', 'P'), 0, false},
                                           MessageCase{static_cast<int32_t>(kAeCs), kPreS, false}));

class ZunZoomFactors : public ::testing::TestWithParam<FactorCase>
{
};

TEST_P(ZunZoomFactors, RoundToOneOrTwo)
{
    EXPECT_EQ(zunZoom::fromScaleFactor(GetParam().factor), GetParam().zoom);
}

// The border is 1.5, which already gives 2; larger finite factors stay at 2 and small positive
// ones at 1. Zero, negative, NaN and infinite factors give kNone.
INSTANTIATE_TEST_SUITE_P(
    Factors, ZunZoomFactors,
    ::testing::Values(FactorCase{1.0f, 1}, FactorCase{2.0f, 2}, FactorCase{0.5f, 1}, FactorCase{1.25f, 1},
                      FactorCase{1.49f, 1}, FactorCase{1.5f, 2}, FactorCase{1.75f, 2}, FactorCase{3.0f, 2},
                      FactorCase{0.0f, zunZoom::kNone}, FactorCase{-2.0f, zunZoom::kNone},
                      FactorCase{std::nanf(""), zunZoom::kNone},
                      FactorCase{std::numeric_limits<float>::infinity(), zunZoom::kNone}));

TEST(ZunZoom, TheHostsZoomRulesOverTheUsers)
{
    // The host's zoom comes first; only kNone lets the user's through.
    EXPECT_EQ(zunZoom::effective(zunZoom::kNone, 2), 2);
    EXPECT_EQ(zunZoom::effective(1, 2), 1);
    EXPECT_EQ(zunZoom::effective(2, 1), 2);
}

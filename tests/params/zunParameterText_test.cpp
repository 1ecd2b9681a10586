/*
 * Checks how zunParameterManager turns typed text into parameter values. Two tables drive most of
 * it: one pairs texts with the normalised value expected, the other holds texts that must be
 * refused. textToNormalised is expected to write its result only when it returns true, while
 * textToValue gives the real value in the parameter's own unit and clamps it in either case.
 */
#include "params/zunParameterIds.h"
#include "params/zunParameterManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
struct TextCase
{
    int index;
    const char* text;
    float normalised; // what the text stands for
};

// Names, units and the normalised forms, with the normalised values of the parameter table's curves.
constexpr TextCase kReadable[] = {
    {kParamLoType, "Fuzz", 1.0f / 7.0f},   {kParamHiType, "ringmod", 1.0f},
    {kParamMidType, " Thru ", 0.0f},       {kParamMidType, "3", 3.0f / 7.0f},
    {kParamMode, "Series", 1.0f},          {kParamMode, "multi", 0.0f},
    {kParamLoActive, "off", 0.0f},         {kParamHiActive, "On", 1.0f},
    {kParamFiltFreq, "1000Hz", 0.517953f}, {kParamFiltFreq, "1000 Hz", 0.517953f},
    {kParamFiltFreq, "1000", 0.517953f},   {kParamFiltFreq, "1.5kHz", 0.583197f},
    {kParamHiXOver, "2000 hz", 0.301030f}, {kParamInput, "-3dB", 0.619510f},
    {kParamInput, "-3 dB", 0.619510f},     {kParamInput, "+0", 0.727047f},
    {kParamHiKnob1, "0.25", 0.25f},        {kParamHiKnob1, "25%", 0.25f},
    {kParamInput, "n:0.625", 0.625f},      {kParamInput, "n: 0.6", 0.6f},
    {kParamFiltFreq, "62.5 %", 0.625f},    {kParamLoActive, "n:1", 1.0f},
    {kParamFiltFreq, "99999 Hz", 1.0f}, // above the range: clamped to 20000 Hz
};

// The third field is not read for these. A bare 1 is refused for a switch although n:1 is
// accepted, and a unit must be the parameter's own with nothing after it. Normalised forms beyond
// 0 to 1 (n:1.5, 150%) are refused, not clamped as 99999 Hz is.
constexpr TextCase kUnreadable[] = {
    {kParamLoType, "Fizz", 0},   {kParamMode, "Parallel", 0},
    {kParamLoActive, "1", 0},    {kParamLoActive, "yes", 0},
    {kParamInput, "loud", 0},    {kParamInput, "-3 Hz", 0},
    {kParamInput, "-3dBFS", 0},  {kParamFiltFreq, "1000 Hz x", 0},
    {kParamHiKnob1, "0.5dB", 0}, {kParamInput, "nan", 0},
    {kParamInput, "inf", 0},     {kParamInput, "", 0},
    {kParamInput, "n:1.5", 0},   {kParamInput, "150%", 0},
    {kParamInput, "n:", 0},      {kParamInput, "0x10", 0},
    {kParamInput, "%", 0},
};
} // namespace

TEST(ZunParameterText, ReadsNamesNumbersWithOrWithoutTheUnitAndTheNormalisedForms)
{
    const zunParameterManager m;
    for (const TextCase& c : kReadable)
    {
        // -1 lies outside 0 to 1, so a call that returns true without writing fails the
        // comparison.
        float normalised = -1.0f;
        ASSERT_TRUE(m.textToNormalised(c.index, c.text, normalised)) << c.index << " '" << c.text << "'";
        EXPECT_NEAR(normalised, c.normalised, 2e-6f) << c.index << " '" << c.text << "'";
    }
}

TEST(ZunParameterText, ANormalisedFormIsTakenExactly)
{
    const zunParameterManager m;
    float normalised = 0.0f;
    ASSERT_TRUE(m.textToNormalised(kParamInput, "n:0.123456789", normalised));
    // No tolerance here: the digits must give the same float as the literal, with no rounding from
    // a detour through dB.
    EXPECT_EQ(normalised, 0.123456789f);
}

TEST(ZunParameterText, RefusesAnythingElseAndLeavesTheValueAlone)
{
    const zunParameterManager m;
    for (const TextCase& c : kUnreadable)
    {
        float normalised = 0.375f;
        EXPECT_FALSE(m.textToNormalised(c.index, c.text, normalised)) << c.index << " '" << c.text << "'";
        EXPECT_EQ(normalised, 0.375f) << c.index << " '" << c.text << "'";
    }
    float normalised = 0.375f;
    EXPECT_FALSE(m.textToNormalised(kParamInput, nullptr, normalised));
    // kNumParameters is one past the last index.
    EXPECT_FALSE(m.textToNormalised(kNumParameters, "1", normalised));
    EXPECT_FALSE(m.textToNormalised(-1, "1", normalised));
    EXPECT_EQ(normalised, 0.375f);
}

TEST(ZunParameterText, TextToValueGivesTheRealValueClampedToTheRange)
{
    const zunParameterManager m;
    float value = 0.0f;
    EXPECT_TRUE(m.textToValue(kParamInput, "-100 dB", value));
    EXPECT_EQ(value, -40.0f);
    EXPECT_TRUE(m.textToValue(kParamLoXOver, "0.5kHz", value));
    EXPECT_EQ(value, 500.0f);
    // A type's real value is its list position: 6, where the normalised form would be 6/7.
    EXPECT_TRUE(m.textToValue(kParamHiType, "Degrade", value));
    EXPECT_EQ(value, 6.0f);
    // 50 lies outside the mode's range of 0 to 1, so the refused text still changes value, to 1.
    value = 50.0f;
    EXPECT_FALSE(m.textToValue(kParamMode, "Triple", value));
    EXPECT_EQ(value, 1.0f) << "clamped whatever the outcome";
}

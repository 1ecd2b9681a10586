// Typed parameter values through the binary interface (effString2Parameter), as a host that lets the
// user type a value sends them.

#include "host/HostedPlugin.h"
#include "params/zunParameterIds.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct TypedCase
{
    int32_t index;
    const char* text;
    const char* display; // what the host shows afterwards
};

class FerrovoxTypedValues : public ::testing::Test
{
protected:
    // A failed ASSERT returns before open() and keeps the test body from running, so the tests can
    // rely on a loaded plug-in.
    void SetUp() override
    {
        ASSERT_TRUE(plugin.isLoaded()) << plugin.loadError();
        plugin.open();
    }

    HostedPlugin plugin{FERROVOX_PLUGIN_PATH};
};
} // namespace

TEST_F(FerrovoxTypedValues, AcceptsWhatTheDisplayShowsAndSetsTheParameter)
{
    // The typed text may differ in case and carry a unit, while the display comes back padded and
    // without the unit: "-3dB" reads back as "  -3" and "off" as "Off".
    const TypedCase cases[] = {
        {kParamLoType, "Fuzz", "Fuzz"},    {kParamMode, "Series", "Series"},
        {kParamHiActive, "off", "Off"},    {kParamFiltFreq, "1000Hz", "1000"},
        {kParamInput, "-3dB", "  -3"},     {kParamOutput, "-12 dB", " -12"},
        {kParamLoXOver, "250 Hz", " 250"}, {kParamHiKnob2, "0.75", "0.75"},
        {kParamCompress, "n:0.5", "0.50"},
    };
    for (const TypedCase& c : cases)
    {
        EXPECT_EQ(plugin.string2parameter(c.index, c.text), true) << c.text;
        EXPECT_EQ(plugin.getParameterDisplay(c.index), c.display) << c.text;
    }
    // The first row chose Fuzz and the later rows set other parameters, so the stored value is
    // still 1/7, about 0.143.
    EXPECT_FLOAT_EQ(plugin.getParameter(kParamLoType), 1.0f / 7.0f);
}

TEST_F(FerrovoxTypedValues, RefusesBadTextsWithoutChangingTheValue)
{
    plugin.setParameter(kParamInput, 0.25f);
    plugin.setParameter(kParamLoType, 0.0f);
    // The unit counts: "-3 Hz" is refused although "-3dB" is accepted for this same parameter.
    for (const char* text : {"loud", "-3 Hz", "", "n:2", "1000 Hz x"})
    {
        EXPECT_EQ(plugin.string2parameter(kParamInput, text), false) << text;
        EXPECT_EQ(plugin.getParameter(kParamInput), 0.25f) << text;
    }
    EXPECT_EQ(plugin.string2parameter(kParamLoType, "Fizz"), false);
    EXPECT_EQ(plugin.getParameter(kParamLoType), 0.0f);
    // kNumParameters is one past the last index and -1 one before the first, so both ends of the
    // range are covered.
    EXPECT_EQ(plugin.string2parameter(kNumParameters, "1"), false);
    EXPECT_EQ(plugin.string2parameter(-1, "1"), false);
}

TEST_F(FerrovoxTypedValues, ANullTextAsksWhetherTheEffectReadsTexts)
{
    // The index still matters with a null text: 1 for a real parameter, 0 for one past the last.
    EXPECT_EQ(plugin.dispatch(effString2Parameter, kParamInput, 0, nullptr), 1);
    EXPECT_EQ(plugin.dispatch(effString2Parameter, kNumParameters, 0, nullptr), 0);
}

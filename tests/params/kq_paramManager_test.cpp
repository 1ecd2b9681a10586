/*
 * Checks how the parameter manager carries one setting in three forms, normalised, real and
 * processing value, and how it turns them into text and back. Two fixtures fill a new manager for
 * each test: one with the basic curves, one with note values, tempo-synced times and rates,
 * choices and switches. Tests usually set one form through setNormalised or setReal and compare
 * the others with numbers worked out by hand. The conversions depend on the curve type and, for
 * the sync types, on a flag that has to be set before the value is read.
 */
#include "params/kq_paramManager.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>

namespace
{
constexpr int kHostLength = 8;
constexpr char kGuard = '#';

// The length passed on counts the terminator, so the default of 8 yields at most seven characters.
// The local buffer is larger than any length used here.
std::string display(const kq_paramManager& m, int index, int length = kHostLength)
{
    char buffer[64];
    std::memset(buffer, kGuard, sizeof buffer);
    m.getDisplay(index, buffer, length);
    return buffer;
}

std::string label(const kq_paramManager& m, int index, int length = kHostLength)
{
    char buffer[64];
    m.getLabel(index, buffer, length);
    return buffer;
}

// One parameter of each curve type used by the worked values of the core.
enum CoreIndex
{
    // The enumerators are the manager's indices. Ten of them make 10 the first undefined index,
    // which other tests rely on.
    kSwitch,
    kExpXOver,
    kExpFilter,
    kDbGain,
    kDbInput,
    kInteger,
    kPercent,
    kLinearFine,
    kLinearWide,
    kUnknownType,
};

class CoreManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m.defineParameter(kSwitch, "Switch", "Sw", "", 0, 1, 1, curveSwitch);
        m.defineParameter(kExpXOver, "Crossover", "XOver", "Hz", 1000, 10000, 5500, curveExponential);
        m.defineParameter(kExpFilter, "Filter", "Filt", "Hz", 40, 20000, 20000, curveExponential);
        m.defineParameter(kDbGain, "Gain", "Gain", "dB", -80, 12, 0, curveDecibel);
        m.defineParameter(kDbInput, "Input", "In", "dB", -40, 6, 0, curveDecibel);
        m.defineParameter(kInteger, "Integer", "Int", "", 0, 7, 0, curveInteger);
        m.defineParameter(kPercent, "Percent", "Pct", "%", 0, 100, 50, curvePercent);
        m.defineParameter(kLinearFine, "Fine", "Fine", "", 0, 1000, 0, curveLinearFine);
        m.defineParameter(kLinearWide, "Wide", "Wide", "", 0, 1e9f, 0, curveLinear);
        // Type 42 matches none of the curves used above and is treated as linear: 0.5 over 10..20
        // gives 15.
        m.defineParameter(kUnknownType, "Unknown", "Unk", "", 10, 20, 15, 42);
    }

    kq_paramManager m;
};

struct NormalisedCase
{
    int index;
    float x;
    float real;
    float tolerance; // 0: exact
    const char* text;
};

// Worked values of the curve types: the real value and the display of a normalised value.
const NormalisedCase kNormalisedCases[] = {
    {kSwitch, 0.5f, 0.0f, 0, "Off"},
    {kSwitch, 0.5000001f, 1.0f, 0, "On"},
    {kSwitch, 1.0f, 1.0f, 0, "On"},
    {kExpXOver, 0.0f, 1000.0f, 0, "1000"},
    {kExpXOver, 0.5f, 3162.28f, 0.01f, "3162"},
    {kExpXOver, 1.0f, 10000.0f, 0, "10000"},
    {kExpFilter, 0.0f, 40.0f, 0, "40.0"},
    {kExpFilter, 0.25f, 189.15f, 0.01f, " 189"},
    {kExpFilter, 1.0f, 20000.0f, 0, "20000"},
    {kDbGain, 0.0f, -80.0f, 0, " -80"},
    {kDbGain, 0.001f, -69.69f, 0.005f, " -70"},
    {kDbGain, 0.5f, -1.00f, 0.005f, "  -1"},
    {kDbGain, 0.715f, 5.69f, 0.005f, "   6"},
    {kDbGain, 1.0f, 12.0f, 0, "  12"},
    {kDbInput, 0.001f, -75.69f, 0.005f, " -76"},
    {kInteger, 0.0714f, 0.0f, 0, "   0"},
    {kInteger, 0.0715f, 1.0f, 0, "   1"},
    {kInteger, 0.5f, 4.0f, 0, "   4"},
    {kInteger, 1.0f, 7.0f, 0, "   7"},
    {kPercent, 0.25f, 25.0f, 0, "  25"},
    {kLinearFine, 0.0005f, 0.5f, 1e-5f, "0.500"},
    {kLinearFine, 0.005f, 5.0f, 1e-4f, "5.00"},
    {kLinearFine, 0.05f, 50.0f, 1e-3f, "50.0"},
    {kLinearFine, 0.5f, 500.0f, 0, " 500"},
    {kUnknownType, 0.5f, 15.0f, 0, "  15"},
};

// The exponential curve multiplies the minimum by (maximum / minimum) to the power x: 40 *
// 500^0.25 is 189.15. The decibel curve drops by the same amount from any maximum, 13 dB at 0.5,
// so a maximum of 12 gives -1; x = 0 gives exactly the minimum. Decimals shrink as the number
// grows, from "0.500" through "50.0" to " 500".
TEST_F(CoreManager, NormalisedValuesGiveTheWorkedRealValuesAndDisplays)
{
    for (const NormalisedCase& c : kNormalisedCases)
    {
        m.setNormalised(c.index, c.x);
        // Ends of ranges, switch states and whole steps must match to the last bit; only values
        // from rounded hand calculation get a tolerance.
        if (c.tolerance == 0)
            EXPECT_EQ(m.getReal(c.index), c.real) << c.index << " at " << c.x;
        else
            EXPECT_NEAR(m.getReal(c.index), c.real, c.tolerance) << c.index << " at " << c.x;
        EXPECT_EQ(display(m, c.index), c.text) << c.index << " at " << c.x;
        EXPECT_EQ(m.getNormalised(c.index), c.x) << "the normalised value is stored as given";
    }
}

// The inverse direction: 5500 in 1000..10000 is log10(5.5) = 0.74036, and 12 in the linear range
// 10..20 is 0.2. For 0 dB the result depends on the distance to the maximum, 12 dB for Gain and 6
// dB for Input.
TEST_F(CoreManager, RealValuesConvertBackToTheWorkedNormalisedValues)
{
    const struct
    {
        int index;
        float real;
        float normalised;
    } cases[] = {
        {kExpXOver, 5500.0f, 0.74036f}, {kDbGain, 0.0f, 0.52760f},   {kDbInput, 0.0f, 0.72705f},
        {kExpFilter, 20000.0f, 1.0f},   {kDbGain, -80.0f, 0.0f},     {kInteger, 4.0f, 4.0f / 7.0f},
        {kSwitch, 1.0f, 1.0f},          {kUnknownType, 12.0f, 0.2f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(m.realToNormalised(c.index, c.real), c.normalised, 5e-6f) << c.index << " " << c.real;
}

// The default is passed to defineParameter in real units, and the normalised value is derived from
// it. A new parameter can be randomised until that is switched off.
TEST_F(CoreManager, DefiningAParameterLeavesItAtItsDefault)
{
    EXPECT_EQ(m.getReal(kExpXOver), 5500.0f);
    EXPECT_NEAR(m.getNormalised(kExpXOver), 0.74036f, 5e-6f);
    EXPECT_EQ(m.getDefault(kExpXOver), 5500.0f);
    EXPECT_EQ(m.getMinimum(kExpXOver), 1000.0f);
    EXPECT_EQ(m.getMaximum(kExpXOver), 10000.0f);
    EXPECT_EQ(m.getCurveType(kExpXOver), curveExponential);
    EXPECT_EQ(m.getLongName(kExpXOver), "Crossover");
    EXPECT_TRUE(m.isRandomisable(kExpXOver));
    EXPECT_EQ(m.getParameterCount(), 10);
}

// Decibels become a linear factor: 12 dB is 10^(12/20) = 3.98107. Percent is divided by 100, and
// the exponential curve hands on its real value unchanged.
TEST_F(CoreManager, ProcessingValuesFollowTheCurveType)
{
    m.setNormalised(kDbGain, 1.0f);
    EXPECT_NEAR(m.getProcessingValue(kDbGain), 3.98107f, 5e-6f);
    // This gives a real value of -75.69, below the minimum of -40; the limit is applied on the way
    // to the processing value, hence 10^(-40/20) = 0.01.
    m.setNormalised(kDbInput, 0.001f);
    EXPECT_FLOAT_EQ(m.getProcessingValue(kDbInput), 0.01f) << "below the minimum clamps to -40 dB";
    m.setReal(kPercent, 50.0f);
    EXPECT_FLOAT_EQ(m.getProcessingValue(kPercent), 0.5f);
    m.setNormalised(kExpXOver, 0.5f);
    EXPECT_EQ(m.getProcessingValue(kExpXOver), m.getReal(kExpXOver));
}

// setReal stores what it is given and limits only the derived forms: 9 in a range of 0..7 stays 9
// as the real value, but is 1 normalised and 7 for processing. The -5 on the exponential curve has
// no logarithm and must still end at 0.
TEST_F(CoreManager, SetRealOutsideTheRangeKeepsTheValueAndClampsTheRest)
{
    const struct
    {
        int index;
        float real;
        float normalised;
        float processing;
    } cases[] = {
        {kInteger, 9.0f, 1.0f, 7.0f},          {kInteger, -2.0f, 0.0f, 0.0f},
        {kExpXOver, 20000.0f, 1.0f, 10000.0f}, {kExpXOver, 10.0f, 0.0f, 1000.0f},
        {kExpXOver, -5.0f, 0.0f, 1000.0f},     {kPercent, 150.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        m.setReal(c.index, c.real);
        EXPECT_EQ(m.getReal(c.index), c.real);
        EXPECT_EQ(m.getNormalised(c.index), c.normalised) << c.index << " " << c.real;
        EXPECT_FLOAT_EQ(m.getProcessingValue(c.index), c.processing) << c.index << " " << c.real;
    }
}

// The mirror image of setReal: here the normalised value is stored unlimited and the real value is
// held within the range. NaN is stored too, and its real value ends at the minimum.
TEST_F(CoreManager, NormalisedValuesOutsideTheTableStayStoredWhileTheRealValueIsLimited)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m.setNormalised(kExpFilter, 1.5f);
    EXPECT_EQ(m.getNormalised(kExpFilter), 1.5f);
    EXPECT_EQ(m.getReal(kExpFilter), 20000.0f);
    m.setNormalised(kDbGain, -3.0f);
    EXPECT_EQ(m.getNormalised(kDbGain), -3.0f);
    EXPECT_EQ(m.getReal(kDbGain), -80.0f);
    m.setNormalised(kExpXOver, nan);
    EXPECT_TRUE(std::isnan(m.getNormalised(kExpXOver)));
    EXPECT_EQ(m.getReal(kExpXOver), 1000.0f);
}

// Rounded to no decimals the value is zero, but the text keeps the sign.
TEST_F(CoreManager, SmallNegativeDecibelValuePrintsAsMinusZero)
{
    char buffer[16];
    m.formatValue(kDbGain, buffer, -0.0035f, kHostLength);
    EXPECT_STREQ(buffer, "  -0");
}

TEST_F(CoreManager, FormatValueReturnsAtMostLengthMinusOneCharacters)
{
    // The number has ten digits; a length of 8 leaves the first seven, 3 leaves "10" and 1 leaves
    // only the terminator.
    m.setNormalised(kLinearWide, 1.0f);
    EXPECT_EQ(display(m, kLinearWide), "1000000");
    EXPECT_EQ(display(m, kLinearWide, 3), "10");
    EXPECT_EQ(display(m, kLinearWide, 1), "");
    char buffer[4] = {kGuard, kGuard, kGuard, kGuard};
    m.formatValue(kLinearWide, buffer, 1e9f, 0);
    EXPECT_EQ(buffer[0], kGuard) << "length 0 leaves no room, not even for the terminator";
    m.setNormalised(kExpXOver, 1.0f);
    EXPECT_EQ(display(m, kExpXOver), "10000");
}

// Up to a length of 8 the short name is used, cut if needed; from 9 on it is the long name. Unlike
// in the value displays, this length does not count the terminator: 5 still yields all of "XOver".
TEST_F(CoreManager, NameIsShortUpToTheHostLengthAndLongBeyond)
{
    const struct
    {
        int length;
        const char* expected;
    } cases[] = {{8, "XOver"}, {5, "XOver"}, {3, "XOv"}, {9, "Crossover"}, {4096, "Crossover"}, {0, ""}};
    for (const auto& c : cases)
    {
        char buffer[32];
        std::memset(buffer, kGuard, sizeof buffer);
        // The terminator comes on top of the length, so 31 is the most this buffer of 32 can take.
        m.getName(kExpXOver, buffer, c.length > 31 ? 31 : c.length);
        if (c.length <= 31)
        {
            EXPECT_STREQ(buffer, c.expected) << c.length;
        }
    }
    char buffer[16];
    m.getName(kExpXOver, buffer, 9);
    EXPECT_STREQ(buffer, "Crossover");
}

// The label length leaves out the terminator as well, so 1 still yields one character.
TEST_F(CoreManager, LabelIsTheUnitCutToTheLength)
{
    EXPECT_EQ(label(m, kExpXOver), "Hz");
    EXPECT_EQ(label(m, kExpXOver, 1), "H");
    EXPECT_EQ(label(m, kInteger), "");
}

TEST_F(CoreManager, UndefinedIndicesGiveHarmlessAnswers)
{
    // 10 is the first index after the last parameter. Setters, stepping and randomising must
    // ignore such an index without creating an entry, which the count at the end confirms.
    for (int index : {-1, 10, 11, 1000})
    {
        EXPECT_EQ(m.getReal(index), 0.0f);
        EXPECT_EQ(m.getNormalised(index), 0.0f);
        EXPECT_EQ(m.getProcessingValue(index), 0.0f);
        m.setNormalised(index, 0.5f);
        m.setReal(index, 0.5f);
        m.stepUp(index);
        m.randomise(index);
        EXPECT_EQ(display(m, index), "");
        EXPECT_EQ(label(m, index), "");
        // Prefilled, so an empty string proves that the terminator was really written.
        char buffer[16] = "x";
        m.getName(index, buffer, kHostLength);
        EXPECT_STREQ(buffer, "");
        float value = 3.0f;
        EXPECT_FALSE(m.textToValue(index, "1", value));
    }
    EXPECT_EQ(m.getParameterCount(), 10);
}

// --- Note values, tempo sync and editing operations, on an effect that defines such parameters.

enum ExtendedIndex
{
    kNote,     // type 7 over 0..14
    kSyncTime, // type 8 over 10..1000 ms
    kSyncRate, // type 9 over 0.1..10 Hz
    kTimeUnit, // type 10 over 0..2000 ms
    kRateUnit, // type 11 over 0.1..20 Hz
    kChoice,   // type 6 over 0..7
    kOnOff,    // type 6 over 0..1
    kToggle,   // type 1
    kAmount,   // type 0 over 0..1
};

class ExtendedManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m.defineParameter(kNote, "Note", "Note", "", 0, 14, 5, curveNoteValue);
        m.defineParameter(kSyncTime, "Delay Time", "Time", "", 10, 1000, 250, curveSyncTime);
        m.defineParameter(kSyncRate, "LFO Rate", "Rate", "", 0.1f, 10, 1, curveSyncRate);
        // The default 0.5 is a normalised value although the range is in milliseconds, because the
        // two unit types keep the normalised value as their real value.
        m.defineParameter(kTimeUnit, "Time Unit", "TimeU", "", 0, 2000, 0.5f, curveSyncTimeUnit);
        m.defineParameter(kRateUnit, "Rate Unit", "RateU", "", 0.1f, 20, 0.5f, curveSyncRateUnit);
        m.defineParameter(kChoice, "Choice", "Choice", "", 0, 7, 0, curveInteger);
        m.defineParameter(kOnOff, "On Off", "OnOff", "", 0, 1, 0, curveInteger);
        m.defineParameter(kToggle, "Toggle", "Toggle", "", 0, 1, 0, curveSwitch);
        m.defineParameter(kAmount, "Amount", "Amount", "", 0, 1, 0.5f, curveLinear);
    }

    kq_paramManager m;
};

// Each name is padded to five characters. Entry 15 repeats the whole note of entry 14, so the top
// position 15 of the synced types still has a name and a length.
const char* const kNoteDisplay[16] = {"1/32 ", "1/16T", "1/16 ", "1/8 T", "1/16.", "1/8  ", "1/4 T", "1/8. ",
                                      "1/4  ", "1/2 T", "1/4. ", "1/2  ", "1/1 T", "1/2. ", "1/1  ", "1/1  "};
// Lengths count quarter notes, in the order of the names above. T takes two thirds of a note and a
// dot one and a half: "1/8 T" is 1/3 and "1/8. " is 0.75.
const float kNoteLength[16] = {0.125f, 1.0f / 6, 0.25f, 1.0f / 3, 0.375f,   0.5f, 2.0f / 3, 0.75f,
                               1.0f,   4.0f / 3, 1.5f,  2.0f,     8.0f / 3, 3.0f, 4.0f,     4.0f};

TEST_F(ExtendedManager, NoteValueAtOneIsTheLastNoteBelowTheRepeat)
{
    // Index i normalises to i / 15, so 1.0 would be index 15; the parameter's maximum of 14 holds
    // it at the last distinct note.
    m.setNormalised(kNote, 1.0f);
    EXPECT_EQ(m.getReal(kNote), 14.0f);
    EXPECT_EQ(display(m, kNote), "1/1  ");
    EXPECT_EQ(m.getProcessingValue(kNote), 4.0f);
    m.setNormalised(kNote, 0.0f);
    EXPECT_EQ(display(m, kNote), "1/32 ");
}

TEST_F(ExtendedManager, NoteIndicesShowTheirNamesAndLengths)
{
    for (int i = 0; i < 15; ++i)
    {
        m.setReal(kNote, float(i));
        EXPECT_FLOAT_EQ(m.getNormalised(kNote), i / 15.0f);
        EXPECT_EQ(display(m, kNote), kNoteDisplay[i]) << i;
        EXPECT_EQ(m.getProcessingValue(kNote), kNoteLength[i]) << i;
    }
}

// A value such as 1e30 or NaN has no int equivalent, so it must be limited before it can serve as
// an index; NaN ends at the first note.
TEST_F(ExtendedManager, NoteIndexOutsideTheTableIsLimitedToIt)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float real;
        float length;
    } cases[] = {{15.0f, 4.0f},   {40.0f, 4.0f},    {1e30f, 4.0f},
                 {-1.0f, 0.125f}, {-1e30f, 0.125f}, {nan, 0.125f}};
    for (const auto& c : cases)
        EXPECT_EQ(m.realToProcessing(kNote, c.real), c.length) << c.real;
    m.setTempoSync(kSyncTime, true);
    m.setReal(kSyncTime, 99.0f);
    EXPECT_EQ(display(m, kSyncTime), "1/1  ");
}

TEST_F(ExtendedManager, SyncedTimeAtOneShowsTheRepeatedWholeNoteWithoutLabel)
{
    m.setNormalised(kSyncTime, 1.0f);
    EXPECT_EQ(m.getReal(kSyncTime), 1000.0f);
    EXPECT_EQ(display(m, kSyncTime), "1000");
    EXPECT_EQ(label(m, kSyncTime, 8), "msec");
    EXPECT_EQ(label(m, kSyncTime, 5), "msec");
    // "msec" needs a length above 4; at 4 the label becomes the shorter "ms" instead of a cut
    // text.
    EXPECT_EQ(label(m, kSyncTime, 4), "ms");
    EXPECT_EQ(m.getProcessingValue(kSyncTime), 1000.0f);

    // The normalised value stays 1.0 while its meaning changes from 1000 ms to index 15. Because
    // setTempoSync recomputes the real value from it, switching back restores 1000.
    m.setTempoSync(kSyncTime, true);
    EXPECT_TRUE(m.isTempoSynced(kSyncTime));
    EXPECT_EQ(m.getReal(kSyncTime), 15.0f) << "the real value follows the new mode";
    EXPECT_EQ(display(m, kSyncTime), "1/1  ");
    EXPECT_EQ(label(m, kSyncTime, 8), "");
    EXPECT_EQ(m.getProcessingValue(kSyncTime), 4.0f);

    m.setTempoSync(kSyncTime, false);
    EXPECT_EQ(m.getReal(kSyncTime), 1000.0f);
}

// A rate is the reciprocal of a length, so the note index falls as the value rises: 0 gives index
// 15, a whole note of 4 quarters and a rate of 0.25; 1 gives index 0 and 1 / 0.125 = 8. At 0.5 the
// position is 7.5 and the result is index 7.
TEST_F(ExtendedManager, SyncedRateCountsNotesDownFromTheTop)
{
    m.setTempoSync(kSyncRate, true);
    const struct
    {
        float x;
        float real;
        const char* text;
        float processing;
    } cases[] = {
        {0.0f, 15.0f, "1/1  ", 0.25f}, {1.0f, 0.0f, "1/32 ", 8.0f}, {0.5f, 7.0f, "1/8. ", 1.0f / 0.75f}};
    for (const auto& c : cases)
    {
        m.setNormalised(kSyncRate, c.x);
        EXPECT_EQ(m.getReal(kSyncRate), c.real) << c.x;
        EXPECT_EQ(display(m, kSyncRate), c.text) << c.x;
        EXPECT_FLOAT_EQ(m.getProcessingValue(kSyncRate), c.processing) << c.x;
    }
    EXPECT_EQ(label(m, kSyncRate), "");
    m.setTempoSync(kSyncRate, false);
    EXPECT_EQ(label(m, kSyncRate), "Hz");
    m.setNormalised(kSyncRate, 0.5f);
    // Unsynced, the middle of the exponential range 0.1..10 is sqrt(0.1 * 10) = 1.
    EXPECT_NEAR(m.getReal(kSyncRate), 1.0f, 1e-3f);
    EXPECT_EQ(display(m, kSyncRate), "1.00");
}

TEST_F(ExtendedManager, UnitTypesKeepTheNormalisedValueAsTheirRealValue)
{
    // Unsynced this is 0.25 * 2000 = 500 ms. Synced it is 0.25 * 15 = 3.75, whose fraction is
    // dropped, giving note 3, "1/8 T".
    m.setNormalised(kTimeUnit, 0.25f);
    EXPECT_EQ(m.getReal(kTimeUnit), 0.25f);
    EXPECT_EQ(m.getProcessingValue(kTimeUnit), 500.0f);
    EXPECT_EQ(display(m, kTimeUnit), " 500");
    EXPECT_EQ(label(m, kTimeUnit, 4), "ms");
    m.setTempoSync(kTimeUnit, true);
    EXPECT_EQ(m.getProcessingValue(kTimeUnit), kNoteLength[3]);
    EXPECT_EQ(display(m, kTimeUnit), "1/8 T");

    m.setNormalised(kRateUnit, 1.0f);
    EXPECT_EQ(m.getReal(kRateUnit), 1.0f);
    EXPECT_EQ(m.getProcessingValue(kRateUnit), 20.0f) << "unsynced: the exponential curve at the value";
    EXPECT_EQ(display(m, kRateUnit), "1.00") << "the stored value itself is shown";
    EXPECT_EQ(label(m, kRateUnit), "Hz");
    m.setTempoSync(kRateUnit, true);
    EXPECT_EQ(m.getProcessingValue(kRateUnit), 8.0f);
    EXPECT_EQ(display(m, kRateUnit), "1/32 ");
}

TEST_F(ExtendedManager, SyncFlagMattersOnlyForTheSyncTypes)
{
    // setTempoSync ignores a type that cannot sync, while storeSyncFlag records the flag for any
    // type; isTempoSynced still looks at the type and answers false.
    m.setTempoSync(kChoice, true);
    EXPECT_EQ(m.getSyncFlag(kChoice), 0);
    m.storeSyncFlag(kChoice, 1);
    EXPECT_EQ(m.getSyncFlag(kChoice), 1);
    EXPECT_FALSE(m.isTempoSynced(kChoice));

    m.setNormalised(kSyncTime, 1.0f);
    // After setTempoSync the real value would be 15 here. Storing only the flag leaves 1000 in
    // place until something sets the value again.
    m.storeSyncFlag(kSyncTime, 1);
    EXPECT_TRUE(m.isTempoSynced(kSyncTime));
    EXPECT_EQ(m.getReal(kSyncTime), 1000.0f) << "storing the flag recomputes nothing";
    EXPECT_EQ(m.getSyncFlag(kNote), 0);
}

// The text is cut to six characters first and stripped of spaces afterwards. "1 / 8 T" therefore
// loses its T and reads as "1/8", six leading spaces leave nothing, and "1/32 extra" becomes
// "1/32e" and is refused. Matching respects case, and a refusal leaves the index as it was.
TEST_F(ExtendedManager, ParseNoteValueReadsTheFirstSixCharactersWithoutSpaces)
{
    const struct
    {
        const char* text;
        bool accepted;
        int index;
    } cases[] = {
        {"1/8 T", true, 3}, {"1 / 8 T", true, 5},      {"1/3", false, -1},   {"1/32", true, 0},
        {"1/1", true, 14},  {"1/16.", true, 4},        {" 1/4. ", true, 10}, {"1/8t", false, -1},
        {"", false, -1},    {"1/32 extra", false, -1}, {"1/2T", true, 9},    {"1/1  ", true, 14},
        {"1/1T", true, 12}, {"      1/4", false, -1},
    };
    for (const auto& c : cases)
    {
        int index = -1;
        EXPECT_EQ(m.parseNoteValue(c.text, index), c.accepted) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
    int index = -1;
    EXPECT_FALSE(m.parseNoteValue(nullptr, index));
}

TEST_F(ExtendedManager, EveryNoteDisplayNameParsesBackToItsIndex)
{
    // Stops before entry 15, whose name equals that of entry 14 and would parse back to 14.
    for (int i = 0; i < 15; ++i)
    {
        int index = -1;
        EXPECT_TRUE(m.parseNoteValue(kNoteDisplay[i], index)) << i;
        EXPECT_EQ(index, i);
    }
}

TEST_F(ExtendedManager, ParseNoteValueStopsAtTheEndOfAShortText)
{
    const char text[2] = {'1', '\0'}; // the sanitizer build catches a read beyond this array
    int index = -1;
    EXPECT_FALSE(m.parseNoteValue(text, index));
}

// Integers and notes wrap from one end of the range to the other. A linear value moves by 1 and is
// clamped, so 0.5 goes to 1 or 0. A switch flips whichever direction is asked for.
TEST_F(ExtendedManager, SteppingWrapsChoicesClampsLinearValuesAndTogglesSwitches)
{
    const struct
    {
        int index;
        float start;
        bool up;
        float expected;
    } cases[] = {
        {kChoice, 0.0f, false, 7.0f}, {kChoice, 7.0f, true, 0.0f},  {kChoice, 3.0f, true, 4.0f},
        {kChoice, 3.0f, false, 2.0f}, {kNote, 14.0f, true, 0.0f},   {kNote, 0.0f, false, 14.0f},
        {kAmount, 0.5f, true, 1.0f},  {kAmount, 0.5f, false, 0.0f}, {kToggle, 0.0f, true, 1.0f},
        {kToggle, 1.0f, true, 0.0f},  {kToggle, 0.0f, false, 1.0f}, {kToggle, 1.0f, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        m.setReal(c.index, c.start);
        if (c.up)
            m.stepUp(c.index);
        else
            m.stepDown(c.index);
        EXPECT_EQ(m.getReal(c.index), c.expected)
            << c.index << " from " << c.start << (c.up ? " up" : " down");
        // Stepping has to keep the normalised value in line with the new real value.
        EXPECT_EQ(m.getNormalised(c.index), m.realToNormalised(c.index, c.expected));
    }
}

TEST_F(ExtendedManager, RandomiseGivesOnlyZeroOrOneOnSwitches)
{
    std::srand(1);
    // The integer parameter over 0..1 has two states like a switch, so it too may receive only the
    // two ends. With 200 draws it is practically certain that both appear.
    for (int index : {kToggle, kOnOff})
    {
        std::set<float> seen;
        for (int i = 0; i < 200; ++i)
        {
            m.randomise(index);
            seen.insert(m.getNormalised(index));
        }
        EXPECT_EQ(seen, (std::set<float>{0.0f, 1.0f})) << index;
    }
}

TEST_F(ExtendedManager, RandomiseStaysWithinTheNormalisedRange)
{
    std::srand(2);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 500; ++i)
    {
        m.randomise(kAmount);
        const float x = m.getNormalised(kAmount);
        ASSERT_GE(x, 0.0f);
        ASSERT_LE(x, 1.0f);
        // The range of Amount is 0..1 and linear, so both forms are the same number.
        EXPECT_EQ(m.getReal(kAmount), x);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    // With 500 draws, missing the lowest or highest tenth is practically impossible for an even
    // spread, so these two bounds detect a range that is too narrow.
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
}

TEST_F(ExtendedManager, RandomiseChangesNothingWhenTheFlagIsOff)
{
    m.setRandomisable(kAmount, false);
    EXPECT_FALSE(m.isRandomisable(kAmount));
    m.setNormalised(kAmount, 0.3f);
    for (int i = 0; i < 20; ++i)
        m.randomise(kAmount);
    EXPECT_EQ(m.getNormalised(kAmount), 0.3f);
    EXPECT_EQ(m.getReal(kAmount), 0.3f);
}

TEST_F(ExtendedManager, TextToValueReadsNumbersOrNotesAndClampsEveryResult)
{
    // Only the rate is synced and expects a note name. The time stays unsynced, so its "1/4" is
    // read as the number 1 and raised to the minimum of 10.
    m.setTempoSync(kSyncRate, true);
    const struct
    {
        int index;
        const char* text;
        float before;
        bool accepted;
        float after;
    } cases[] = {
        {kToggle, "1", 0.0f, false, 0.0f},        {kToggle, "1", 5.0f, false, 1.0f},
        {kAmount, "0.25", 0.0f, true, 0.25f},     {kAmount, "7", 0.0f, true, 1.0f},
        {kAmount, "-3", 0.5f, true, 0.0f},        {kAmount, "abc", 5.0f, false, 1.0f},
        {kAmount, "", 0.5f, false, 0.5f},         {kChoice, "3", 0.0f, true, 3.0f},
        {kNote, "1/8", 0.0f, true, 5.0f},         {kNote, "junk", 20.0f, false, 14.0f},
        {kNote, "250", 0.0f, false, 0.0f},        {kSyncTime, "250", 0.0f, true, 250.0f},
        {kSyncTime, "5000", 0.0f, true, 1000.0f}, {kSyncTime, "1/4", 0.0f, true, 10.0f},
        {kSyncRate, "1/4", 0.0f, true, 8.0f},     {kSyncRate, "3", 0.0f, false, 0.1f},
    };
    for (const auto& c : cases)
    {
        // The value goes in and out. A refused text keeps the earlier value, but that is clamped
        // as well: "junk" with 20 before becomes 14. Switches refuse any text, yet 5 before still
        // becomes 1.
        float value = c.before;
        EXPECT_EQ(m.textToValue(c.index, c.text, value), c.accepted) << c.index << " '" << c.text << "'";
        EXPECT_FLOAT_EQ(value, c.after) << c.index << " '" << c.text << "'";
    }
    float value = 0.5f;
    EXPECT_FALSE(m.textToValue(kAmount, nullptr, value));
}

TEST_F(ExtendedManager, SyncedRateTextEntryAgreesWithItsDisplay)
{
    // A range wide enough to hold every note index, so that the clamp after parsing keeps it.
    m.defineParameter(kSyncRate, "LFO Rate", "Rate", "", 0, 15, 0, curveSyncRate);
    // With the fixture's range 0.1..10, index 0 would be clamped to 0.1 and 14 to 10, and neither
    // would show the note that was typed.
    m.setTempoSync(kSyncRate, true);
    for (int i = 0; i < 15; ++i)
    {
        float value = 0.0f;
        ASSERT_TRUE(m.textToValue(kSyncRate, kNoteDisplay[i], value));
        char buffer[16];
        m.formatValue(kSyncRate, buffer, value, kHostLength);
        EXPECT_STREQ(buffer, kNoteDisplay[i]) << i;
        EXPECT_FLOAT_EQ(m.realToProcessing(kSyncRate, value), 1.0f / kNoteLength[i]) << "shows what it plays";
    }
}

// Above 1000 the value is divided by 1000 and shown with three decimals: 1500 gives "1.500", but
// 1000 itself stays "1000". The length leaves out the terminator, so 3 keeps "1.5", and 0 still
// writes an empty string, unlike formatValue.
TEST_F(ExtendedManager, ScaledValuesPrintInThousandsAboveAThousand)
{
    const struct
    {
        float value;
        int length;
        const char* expected;
    } cases[] = {{1500.0f, 8, "1.500"},   {999.0f, 8, "999"},  {1000.0f, 8, "1000"}, {5.0f, 8, "  5"},
                 {12345.0f, 8, "12.345"}, {1500.0f, 3, "1.5"}, {1500.0f, 0, ""}};
    for (const auto& c : cases)
    {
        char buffer[16];
        std::memset(buffer, kGuard, sizeof buffer);
        m.formatScaledValue(buffer, c.value, c.length);
        EXPECT_STREQ(buffer, c.expected) << c.value;
    }
}

TEST_F(ExtendedManager, TextHelpersShowValuesWithoutChangingThem)
{
    char buffer[16];
    std::memset(buffer, kGuard, sizeof buffer);
    // The 0.7 is only formatted: the switch would be on at that value, but its stored real value
    // stays 0.
    m.formatNormalised(kToggle, buffer, 0.7f);
    EXPECT_STREQ(buffer, "On");
    EXPECT_EQ(m.getReal(kToggle), 0.0f);

    std::memset(buffer, kGuard, sizeof buffer);
    m.getNormalisedText(kAmount, buffer);
    EXPECT_STREQ(buffer, "0.500000");
    m.setNormalised(kAmount, 123.25f);
    m.getNormalisedText(kAmount, buffer);
    EXPECT_STREQ(buffer, "123.2500") << "cut to eight characters";
    // Eight characters and the terminator fill bytes 0 to 8, so byte 9 must keep the guard.
    EXPECT_EQ(buffer[9], kGuard);
}

// Padding and inner spaces both go, so "1/8 T" becomes "1/8T". The length counts the terminator,
// so 3 leaves "1/", and 0 gives an empty string.
TEST_F(ExtendedManager, CompactDisplayDropsTheSpaces)
{
    const struct
    {
        int index;
        float real;
        int length;
        const char* expected;
    } cases[] = {
        {kChoice, 4.0f, 8, "4"}, {kNote, 3.0f, 8, "1/8T"}, {kNote, 14.0f, 8, "1/1"},
        {kNote, 3.0f, 3, "1/"},  {kChoice, 4.0f, 0, ""},   {kSyncTime, 250.0f, 8, "250"},
    };
    for (const auto& c : cases)
    {
        m.setReal(c.index, c.real);
        char buffer[16];
        std::memset(buffer, kGuard, sizeof buffer);
        m.getDisplayCompact(c.index, buffer, c.length);
        EXPECT_STREQ(buffer, c.expected) << c.index << " " << c.length;
    }
}
} // namespace

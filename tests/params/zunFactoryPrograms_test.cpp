/*
 * Guards the table of built-in programs against accidental edits. Names are compared with a full
 * list, eight programs value by value, and the whole table against the rules for stored values:
 * within 0 to 1, switches exactly 0 or 1, engine types on one of eight steps. Further tests tie
 * program numbers to modes and engine types, and the last one sends program 0 through the
 * parameter manager to check the real values it stands for. Comparisons of stored values are
 * exact, so the literals here must be written to the same digits as in the table.
 */
#include "params/zunFactoryPrograms.h"

#include "params/zunParameterManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace
{
// clang-format off
const char* const kNames[kNumFactoryPrograms] = {
    "Multi Init", "A Little Ring", "Boxy Bits", "Broken Drums", "Finkle Foundry ", "Fuzzy Bits Too",
    "Fuzzy Bits", "Holy Moly", "Knocker ", "Lacking Mids", "Lambast", "Lose The Bass", "Love Those Mids",
    "Nice And Thick", "Rain In The Jungle", "Ringing Problems", "Smooth Distorter ", "Smooth Gater ",
    "Snappy Distorter", "Soft clipper", "Superfuzz Bigmuff", "Triple Fuzz", "Warp Factor",
    "Wish You Were Bass", "Series Init", "Series - Acid Base ", "Series - All Squared Up",
    "Series - Cyberbob", "Series - Electric Company", "Series - Error Prone", "Series - Fries With That",
    "Series - Fuzzy Notch", "Series - Grindhaus", "Series - Mr. Crunchy ", "Series - Ring My Bell",
    "Series - Ringbass", "Series - Supersat", "Series - Superwarp", "Series - Triple Ring",
    "Series - White Noise", "Synth 1", "Synth 2", "Synth 3", "Synth 4", "Synth 5", "Synth 6", "Guitar 1",
    "Guitar 2", "Guitar 3", "Guitar 4", "Guitar 5", "Bass 1", "Bass 2", "Bass 3", "Bass 4", "Vocals 1",
    "Vocals 2", "Vocals 3", "Vocals 4", "Tiny 1", "Tiny 2", "Tiny 3", "Tiny 4", "Tiny 5"};
// clang-format on

constexpr float kTypeValues[] = {0.0f,      0.142857f, 0.285714f, 0.428571f,
                                 0.571429f, 0.714286f, 0.857143f, 1.0f};
// Ids index kTypeValues, so their order must match it: id i is stored as i / 7 rounded to six
// decimals, for example kDistort, 3, as 0.428571. The decimals can't be replaced by a division,
// because 1.0f / 7 and 0.142857f are different floats and would fail the exact comparisons.
enum : int
{
    kThru,
    kFuzz,
    kSaturate,
    kDistort,
    kClip,
    kWarp,
    kDegrade,
    kRingMod
};

// The eight programs whose values are given: switches as high, mid, low; engine types by id.
struct GivenProgram
{
    // Rows are filled by position, so moving a field silently shifts values of the same type. The
    // order is made for reading the rows and differs from the parameter order: filter, input,
    // output and compress come before the engines here but after them in the table.
    int program;
    float hiXOver, loXOver, hiGain, midGain, loGain;
    int hiOn, midOn, loOn, mode;
    float filtFreq, filtResn, input, output, compress;
    float hiKnobs[3];
    int hiType;
    float midKnobs[3];
    int midType;
    float loKnobs[3];
    int loType;
};

// clang-format off
const GivenProgram kGiven[] = {
    {0, 0.5f, 0.5f, 0.715f, 0.735f, 0.725f, 1, 1, 1, 0, 1.0f, 0.0f, 0.5f, 0.525f, 0.0f,
     {0, 0, 0}, kThru, {0, 0, 0}, kThru, {0, 0, 0}, kThru},
    {1, 0.0f, 0.045f, 0.7f, 0.8f, 0.56f, 1, 1, 1, 0, 0.93f, 0.0f, 0.565f, 0.435f, 0.31f,
     {0.575f, 0.42f, 1.0f}, kRingMod, {0.08f, 0.8f, 0.0f}, kThru, {0.07f, 0.655f, 0.965f}, kThru},
    {2, 0.885f, 1.0f, 0.79f, 0.425f, 0.85f, 1, 1, 1, 0, 0.785f, 0.935f, 0.28f, 0.525f, 1.0f,
     {1.0f, 0.595f, 0.265f}, kDegrade, {1.0f, 1.0f, 0.0f}, kDistort, {1.0f, 0.645f, 0.36f}, kClip},
    {7, 1.0f, 0.05f, 0.5f, 0.5f, 0.86f, 0, 1, 1, 0, 1.0f, 0.0f, 1.0f, 0.38f, 0.0f,
     {1.0f, 0.0f, 0.0f}, kThru, {0.49f, 1.0f, 0.975f}, kRingMod, {0.82f, 0.35f, 0.605f}, kSaturate},
    {24, 0.5f, 0.5f, 0.715f, 0.735f, 0.725f, 1, 1, 1, 1, 1.0f, 0.0f, 0.5f, 0.525f, 0.0f,
     {0, 0, 0}, kThru, {0, 0, 0}, kThru, {0, 0, 0}, kThru},
    {29, 0.5f, 0.5f, 0.715f, 0.745f, 0.725f, 1, 1, 1, 0, 0.76f, 0.65f, 0.86f, 0.53f, 0.97f,
     {0.0f, 0.0f, 1.0f}, kDegrade, {0.0f, 0.0f, 1.0f}, kDegrade, {0.0f, 0.0f, 1.0f}, kDegrade},
    {40, 0.545f, 0.355f, 0.78f, 0.775f, 0.86f, 1, 1, 1, 0, 0.835f, 0.825f, 1.0f, 0.57f, 1.0f,
     {0.695f, 0.33f, 0.875f}, kClip, {0.93f, 0.7f, 0.0f}, kWarp, {1.0f, 0.0f, 0.0f}, kSaturate},
    {63, 0.68f, 1.0f, 0.985f, 0.705f, 0.225f, 1, 0, 0, 0, 0.875f, 0.64f, 0.925f, 0.815f, 0.06f,
     {0.0f, 0.0f, 0.99f}, kDegrade, {0.86f, 0.515f, 0.765f}, kDegrade, {0.0f, 0.71f, 0.345f}, kThru},
};
// clang-format on

TEST(ZunFactoryPrograms, NamesAreExactlyTheListedOnesTrailingSpacesIncluded)
{
    // The name array has its size fixed by kNumFactoryPrograms. A surplus name would not compile,
    // but a missing one leaves a null pointer at the end, which fails the comparison here.
    for (int p = 0; p < kNumFactoryPrograms; ++p)
        EXPECT_STREQ(zunFactoryPrograms[p].name, kNames[p]) << p;
    // "Series - " takes 9 characters and "Electric Company" 16, which makes 25 without the
    // terminating zero.
    EXPECT_EQ(std::strlen(zunFactoryPrograms[28].name), 25u); // the longest
}

TEST(ZunFactoryPrograms, GivenProgramsHoldTheirValues)
{
    for (const GivenProgram& g : kGiven)
    {
        const auto& v = zunFactoryPrograms[g.program].values;
        // Rearranges a row into parameter order: crossovers, gains, switches and mode, then three
        // knobs and a type for the high, mid and low engine, then the filter, levels and compress.
        // Program 2, for example, gets 0.857143, 0.428571 and 0.571429 as its types, from
        // kDegrade, kDistort and kClip. The float casts are required, since braces do not allow
        // narrowing from a non-constant int. With more parameters than values listed, the rest
        // would be expected as 0.
        const float expected[kNumParameters] = {g.hiXOver,
                                                g.loXOver,
                                                g.hiGain,
                                                g.midGain,
                                                g.loGain,
                                                float(g.hiOn),
                                                float(g.midOn),
                                                float(g.loOn),
                                                float(g.mode),
                                                g.hiKnobs[0],
                                                g.hiKnobs[1],
                                                g.hiKnobs[2],
                                                kTypeValues[g.hiType],
                                                g.midKnobs[0],
                                                g.midKnobs[1],
                                                g.midKnobs[2],
                                                kTypeValues[g.midType],
                                                g.loKnobs[0],
                                                g.loKnobs[1],
                                                g.loKnobs[2],
                                                kTypeValues[g.loType],
                                                g.filtFreq,
                                                g.filtResn,
                                                g.input,
                                                g.output,
                                                g.compress};
        for (int i = 0; i < kNumParameters; ++i)
            EXPECT_EQ(v[i], expected[i]) << "program " << g.program << " parameter " << i;
    }
}

TEST(ZunFactoryPrograms, EveryValueIsALegalStoredValue)
{
    // Membership is tested on exact floats, so a type stored with more digits, such as 0.14285714,
    // is rejected although it is nearly the same step.
    const std::set<float> types(std::begin(kTypeValues), std::end(kTypeValues));
    for (int p = 0; p < kNumFactoryPrograms; ++p)
    {
        const auto& v = zunFactoryPrograms[p].values;
        for (int i = 0; i < kNumParameters; ++i)
        {
            // The two bounds also reject NaN, for which both comparisons are false.
            EXPECT_GE(v[i], 0.0f) << p << " " << i;
            EXPECT_LE(v[i], 1.0f) << p << " " << i;
        }
        for (int i : {kParamHiActive, kParamMidActive, kParamLoActive, kParamMode})
            EXPECT_TRUE(v[i] == 0.0f || v[i] == 1.0f) << p << " " << i;
        for (int i : {kParamHiType, kParamMidType, kParamLoType})
            EXPECT_TRUE(types.count(v[i])) << p << " " << i;
    }
}

TEST(ZunFactoryPrograms, GroupsKeepTheirModes)
{
    // "Series - " programs run in "Series", except "Error Prone", stored with "Multi".
    for (int p = 25; p < 40; ++p)
        EXPECT_EQ(zunFactoryPrograms[p].values[kParamMode], p == 29 ? 0.0f : 1.0f) << p;
    for (int p = 0; p < 24; ++p)
        EXPECT_EQ(zunFactoryPrograms[p].values[kParamMode], 0.0f) << p;
}

TEST(ZunFactoryPrograms, NamedProgramsDoWhatTheirNamesSay)
{
    const auto& loseTheBass = zunFactoryPrograms[11].values;
    EXPECT_EQ(loseTheBass[kParamLoActive], 0.0f);
    // The names promise the same engine in all three bands, so each type parameter is checked. The
    // numbers are positions in the table, and reordering programs means changing them here as
    // well.
    for (int type : {kParamHiType, kParamMidType, kParamLoType})
    {
        EXPECT_EQ(zunFactoryPrograms[21].values[type], kTypeValues[kFuzz]);     // "Triple Fuzz"
        EXPECT_EQ(zunFactoryPrograms[22].values[type], kTypeValues[kWarp]);     // "Warp Factor"
        EXPECT_EQ(zunFactoryPrograms[36].values[type], kTypeValues[kSaturate]); // "Series - Supersat"
        EXPECT_EQ(zunFactoryPrograms[37].values[type], kTypeValues[kWarp]);     // "Series - Superwarp"
        EXPECT_EQ(zunFactoryPrograms[38].values[type], kTypeValues[kRingMod]);  // "Series - Triple Ring"
    }
    EXPECT_EQ(zunFactoryPrograms[9].values[kParamMidActive], 0.0f); // "Lacking Mids"
}

TEST(ZunFactoryPrograms, InitProgramsMeanTheirStatedRealValues)
{
    zunParameterManager manager;
    // All parameters are set before any is read, so the results do not depend on the manager's
    // defaults. Program 24 holds the same values apart from its mode, so the real values below
    // describe it too.
    for (int i = 0; i < kNumParameters; ++i)
        manager.setNormalised(i, zunFactoryPrograms[0].values[i]);
    // Both crossovers are stored as 0.5, yet mean different frequencies: 3162.28 is the geometric
    // middle of 1000 and 10000, and 316.228 that of 100 and 1000.
    EXPECT_NEAR(manager.getReal(kParamHiXOver), 3162.28f, 0.5f);
    EXPECT_NEAR(manager.getReal(kParamLoXOver), 316.228f, 0.05f);
    // The tolerance of 0.005 is half a step of the second decimal, so the value has to round to
    // the two decimals given.
    EXPECT_NEAR(manager.getReal(kParamHiGain), 5.69f, 0.005f);
    EXPECT_NEAR(manager.getReal(kParamMidGain), 6.20f, 0.005f);
    EXPECT_NEAR(manager.getReal(kParamLoGain), 5.95f, 0.005f);
    // Stored as 1.0, the very end of its range, so it must come out exactly and not merely close.
    EXPECT_EQ(manager.getReal(kParamFiltFreq), 20000.0f);
    EXPECT_NEAR(manager.getReal(kParamInput), -7.00f, 0.005f);
    EXPECT_NEAR(manager.getReal(kParamOutput), -6.09f, 0.005f);
    EXPECT_EQ(manager.getReal(kParamMode), 0.0f);
}
} // namespace

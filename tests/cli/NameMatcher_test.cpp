/*
 * Tests the lookup that turns what a user types into a program or parameter number. Each table row
 * gives a query with the expected index and message, and one parameterised test per kind of lookup
 * runs the rows against the small name lists below. A last test covers two names that differ only
 * in spacing.
 */
#include "host/cli/NameMatcher.h"

#include <gtest/gtest.h>

namespace
{
// The position in this list is the program number, so inserting a name shifts the indices in the
// cases below.
const std::vector<std::string> kPrograms = {
    "Multi Init", "Knocker ", "Series Init", "Series - Grindhaus",     "Series - Fuzzy Notch",
    "Synth 1",    "Synth 2",  "Fuzzy Bits",  "Series - Electric Compa"};
// Short and long names run in parallel: entry 3 is 'FiltFreq' here and 'Filter Frequency' there.
const std::vector<std::string> kShortNames = {"Hi XOver", "Lo XOver", "Mode", "FiltFreq", "Input"};
const std::vector<std::string> kLongNames = {"Hi X-over Freq", "Lo X-over Freq", "Mode", "Filter Frequency",
                                             "Input Level"};

// A case that succeeds has an index and an empty message; one that fails has index -1 and the
// whole message.
struct MatchCase
{
    const char* query;
    int index;
    const char* error;
};
} // namespace

class NameMatcherProgram : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(NameMatcherProgram, FindsByNumberExactNameOrUniquePart)
{
    const NameMatch match = NameMatcher::findProgram(GetParam().query, kPrograms);
    EXPECT_EQ(match.index, GetParam().index);
    EXPECT_EQ(match.error, GetParam().error);
}

// '9' is taken as a number and refused by range, while '-1' is looked up as a name. 'I' occurs in
// six names, so five are listed and the last is counted as '1 more'.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameMatcherProgram,
    ::testing::Values(
        MatchCase{"0", 0, ""}, MatchCase{"7", 7, ""},
        MatchCase{"9", -1, "unknown program '9': numbers run from 0 to 8"},
        MatchCase{"Series - Electric Company", 8, ""}, // the host sees the name cut to 23 characters
        MatchCase{"Synth 2", 6, ""}, MatchCase{"synth 2", 6, ""},
        MatchCase{"Knocker", 1, ""},                                // the stored name ends in a space
        MatchCase{"grind", 3, ""}, MatchCase{"Series Init", 2, ""}, // exact beats the parts of other names
        MatchCase{"Fuzzy", -1,
                  "program name 'Fuzzy' is ambiguous: it matches 'Series - Fuzzy Notch', 'Fuzzy Bits'"},
        MatchCase{"Series", -1,
                  "program name 'Series' is ambiguous: it matches 'Series Init', 'Series - Grindhaus', "
                  "'Series - Fuzzy Notch', 'Series - Electric Compa'"},
        MatchCase{
            "I", -1,
            "program name 'I' is ambiguous: it matches 'Multi Init', 'Series Init', 'Series - Grindhaus', "
            "'Series - Fuzzy Notch', 'Fuzzy Bits' and 1 more"},
        MatchCase{"Nope", -1, "unknown program 'Nope': no program has that name (see 'ferrovox info')"},
        MatchCase{"-1", -1, "unknown program '-1': no program has that name (see 'ferrovox info')"}));

class NameMatcherParameter : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(NameMatcherParameter, FindsByIndexShortOrLongNameIgnoringCaseAndPunctuation)
{
    const NameMatch match = NameMatcher::findParameter(GetParam().query, kShortNames, kLongNames);
    EXPECT_EQ(match.index, GetParam().index);
    EXPECT_EQ(match.error, GetParam().error);
}

// 'Mode' is both the short and the long name of entry 2 and must still count as one match. The
// empty query must be refused rather than match something.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameMatcherParameter,
    ::testing::Values(MatchCase{"4", 4, ""}, MatchCase{"Input", 4, ""}, MatchCase{"Input Level", 4, ""},
                      MatchCase{"input-level", 4, ""}, MatchCase{"hixover", 0, ""},
                      MatchCase{"Lo X-over Freq", 1, ""}, MatchCase{"FILTFREQ", 3, ""},
                      MatchCase{"Mode", 2, ""},
                      MatchCase{"5", -1, "unknown parameter '5': numbers run from 0 to 4"},
                      MatchCase{"Output", -1,
                                "unknown parameter 'Output' (see 'ferrovox info' for the names)"},
                      MatchCase{"", -1, "unknown parameter '' (see 'ferrovox info' for the names)"}));

TEST(NameMatcher, TwoParametersOfTheSameLooseNameAreAmbiguous)
{
    // Without case and spaces the query and both short names become 'ab', so even the name with
    // the same spacing does not win.
    const NameMatch match = NameMatcher::findParameter("a b", {"A B", "AB"}, {"", ""});
    EXPECT_EQ(match.index, -1);
    EXPECT_EQ(match.error, "parameter name 'a b' is ambiguous: it matches 'A B' and 'AB'");
}

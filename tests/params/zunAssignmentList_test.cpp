/*
 * Checks the map of MIDI controllers to parameters: the order it keeps, how entries are removed,
 * its text form and the reader of that text. Entries hold the controller first, but a text line
 * gives the parameter first, so "21 74" becomes {74, 21}. The list is sorted by controller and
 * keeps the order of adding within one controller, which is why the tests compare whole sequences.
 * Calling add keeps repeats and negative controllers, while fromText merges repeats and skips
 * pairs outside the valid ranges.
 */
#include "params/zunAssignmentList.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Copies the entries out, so a temporary list such as the result of fromText can be passed
// directly.
std::vector<zunAssignment> entriesOf(const zunAssignmentList& list)
{
    return {list.all().begin(), list.all().end()};
}
} // namespace

TEST(ZunAssignmentList, OrdersByControllerAndKeepsTheOrderOfAddingWithinOne)
{
    zunAssignmentList list;
    list.add(74, 21);
    list.add(1, 12);
    list.add(74, 9);
    list.add(-3, 4);
    list.add(74, 13);
    // Controllers sort as signed numbers, so -3 comes before 1; the entries of 74 stay 21, 9, 13
    // as added, not sorted by parameter.
    const std::vector<zunAssignment> expected = {{-3, 4}, {1, 12}, {74, 21}, {74, 9}, {74, 13}};
    EXPECT_EQ(entriesOf(list), expected);
    const std::vector<zunAssignment> of74 = {{74, 21}, {74, 9}, {74, 13}};
    EXPECT_EQ(std::vector<zunAssignment>(list.of(74).begin(), list.of(74).end()), of74);
    EXPECT_TRUE(list.of(75).empty());
}

TEST(ZunAssignmentList, TextHasOneParameterControllerLinePerAssignmentInMapOrder)
{
    zunAssignmentList list;
    list.add(74, 21);
    list.add(1, 12);
    // A controller of -1 is written out here, although fromText would skip that line when reading
    // it back.
    list.add(-1, 30);
    EXPECT_EQ(list.toText(), "30 -1\n12 1\n21 74\n");
    EXPECT_EQ(zunAssignmentList().toText(), "");
}

TEST(ZunAssignmentList, RemoveFirstTakesOnlyTheFirstMatchOfThatController)
{
    zunAssignmentList list;
    list.add(7, 3);
    list.add(8, 3);
    list.add(7, 3);
    list.add(7, 4);
    list.removeFirst(7, 3);
    list.removeFirst(9, 3);
    list.removeFirst(7, 5);
    const std::vector<zunAssignment> expected = {{7, 3}, {7, 4}, {8, 3}};
    EXPECT_EQ(entriesOf(list), expected);
}

TEST(ZunAssignmentList, RemoveParameterTakesEveryControllerOfIt)
{
    zunAssignmentList list;
    list.add(7, 3);
    list.add(8, 3);
    list.add(7, 4);
    list.add(7, 3);
    list.removeParameter(3);
    const std::vector<zunAssignment> expected = {{7, 4}};
    EXPECT_EQ(entriesOf(list), expected);
}

struct TextCase
{
    const char* name;
    // A std::string rather than a char pointer, so that a text can hold a zero byte: the last case
    // gives its length as 13, and only the 6 bytes before the zero yield a pair.
    std::string text;
    std::vector<zunAssignment> expected;
};

class ZunAssignmentListFromText : public testing::TestWithParam<TextCase>
{
};

// A number that fits int32 but is out of range skips only its own pair, while one that does not
// fit ends the reading: 2147483647 is skipped, 2147483648 stops it.
TEST_P(ZunAssignmentListFromText, ReadsPairsUntilTheFirstTextThatIsNotOne)
{
    EXPECT_EQ(entriesOf(zunAssignmentList::fromText(GetParam().text)), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ZunAssignmentListFromText, testing::Values(
    TextCase{"Empty", "", {}},
    TextCase{"WrittenByTheEffect", "12 1\n21 74\n", {{1, 12}, {74, 21}}},
    TextCase{"UnsortedIsSortedStably", "21 74\n12 1\n9 74\n", {{1, 12}, {74, 21}, {74, 9}}},
    TextCase{"CarriageReturnLineFeed", "12 1\r\n21 74\r\n", {{1, 12}, {74, 21}}},
    TextCase{"AnyWhiteSpaceSeparates", " 12\t1 21\n\n74", {{1, 12}, {74, 21}}},
    TextCase{"ControllerMinusOneIsSkipped", "5 -1\n21 74\n", {{74, 21}}},
    TextCase{"ParameterOutsideTheTableIsSkipped", "30 7\n-4 8\n26 9\n25 9\n", {{9, 25}}},
    TextCase{"ControllerOutsideMidiIsSkipped", "3 300\n4 128\n5 -2\n6 127\n", {{127, 6}}},
    TextCase{"RepeatedPairsAreMerged", "9 7\n9 7\n3 7\n9 7\n9 7\n", {{7, 9}, {7, 3}}},
    TextCase{"SignsAreRead", "+3 +9\n", {{9, 3}}},
    TextCase{"Int32LimitsAreNumbersSkipped", "2147483647 1\n-2147483648 2\n3 4\n", {{4, 3}}},
    TextCase{"GarbageEndsReading", "21 74\nhello 3\n12 1\n", {{74, 21}}},
    TextCase{"GarbageAtTheStart", "\x01\xff\xfe junk", {}},
    TextCase{"HugeNumberEndsReading", "21 74\n99999999999999999999999 1\n12 1\n", {{74, 21}}},
    TextCase{"JustAboveInt32EndsReading", "21 74\n2147483648 1\n", {{74, 21}}},
    TextCase{"TruncatedLineEndsReading", "21 74\n12", {{74, 21}}},
    TextCase{"LoneSignEndsReading", "21 74\n- 1\n", {{74, 21}}},
    TextCase{"TextGluedToANumberEndsReadingAfterIt", "21 74x\n12 1\n", {{74, 21}}},
    TextCase{"ZeroByteEndsReading", std::string("21 74\n\0 12 1\n", 13), {{74, 21}}}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(ZunAssignmentList, TextRoundTripsThroughTheReader)
{
    zunAssignmentList list;
    // Parameter 22 comes before 5 on controller 74, so a reader that sorted by parameter would
    // fail the comparison.
    for (const zunAssignment& a : {zunAssignment{0, 0}, {1, 25}, {74, 22}, {74, 5}, {127, 9}})
        list.add(a.controller, a.parameterIndex);
    EXPECT_EQ(entriesOf(zunAssignmentList::fromText(list.toText())), entriesOf(list));
}

// Every distinct pair fits, however often a file repeats them, and reading stops once all are held.
TEST(ZunAssignmentList, EveryDistinctPairFitsAndRepeatsNeverGrowTheMap)
{
    // The second and third rounds repeat the first, so the exact size check below fails if repeats
    // are added.
    std::string text;
    for (int round = 0; round < 3; ++round)
        for (int controller = 0; controller < zunAssignmentList::kNumControllers; ++controller)
            for (int parameter = 0; parameter < kNumParameters; ++parameter)
                text += std::to_string(parameter) + " " + std::to_string(controller) + "\n";
    const zunAssignmentList list = zunAssignmentList::fromText(text);
    ASSERT_EQ(list.all().size(), size_t(zunAssignmentList::kMostAssignments));
    for (int controller = 0; controller < zunAssignmentList::kNumControllers; ++controller)
    {
        const auto of = list.of(int8_t(controller));
        // ASSERT ends the test on a short range, before the loop below could index past its end.
        ASSERT_EQ(of.size(), size_t(kNumParameters)) << controller;
        for (int parameter = 0; parameter < kNumParameters; ++parameter)
            EXPECT_EQ(of[size_t(parameter)], (zunAssignment{int8_t(controller), parameter}));
    }
}

// A learn moves its pair behind the controller's others and never doubles it; a removal takes every
// controller of the parameter; the index by controller follows each change.
TEST(ZunAssignmentList, ApplyLearnAndRemovalKeepTheIndexByController)
{
    zunAssignmentList list = zunAssignmentList::fromText("9 7\n3 7\n9 8\n");
    list.apply({zunAssignmentChange::Kind::learn, 7, 9});
    EXPECT_EQ(entriesOf(list), (std::vector<zunAssignment>{{7, 3}, {7, 9}, {8, 9}}));
    // The controller given as 0 does not limit the removal: parameter 9 leaves both 7 and 8.
    list.apply({zunAssignmentChange::Kind::removeParameter, 0, 9});
    EXPECT_EQ(entriesOf(list), (std::vector<zunAssignment>{{7, 3}}));
    EXPECT_EQ(list.of(7).size(), 1u);
    EXPECT_TRUE(list.of(8).empty());
    // -128 and 127 are the limits of int8_t, so a lookup must cope with negative controllers too.
    EXPECT_TRUE(list.of(-128).empty());
    EXPECT_TRUE(list.of(127).empty());
}

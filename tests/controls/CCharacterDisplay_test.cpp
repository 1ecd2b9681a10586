/*
 * Checks the text state of a character display without drawing: the stored text, its separately
 * kept length, alignment, blank filling and the dirty mark that asks for a redraw. Length and text
 * can differ, because only setText sets the length while setTextAt and clearText change the text
 * alone. Most tests therefore reset the dirty mark after the setup, so that what they read belongs
 * to the call under test.
 */
#include "controls/CCharacterDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The text state alone: a display that draws nothing.
class PlainDisplay final : public CCharacterDisplay
{
public:
    PlainDisplay() : CCharacterDisplay(CRect{0, 0, 33, 7}) {}
    // Only clears the mark, as a drawn control would; it makes the class concrete.
    void draw(CDrawContext&) override { setDirty(false); }
};

class CharacterDisplayTest : public ::testing::Test
{
protected:
    // Drops the only reference, which destroys the display.
    void TearDown() override { display->forget(); }

    PlainDisplay* display = new PlainDisplay();
};
} // namespace

TEST_F(CharacterDisplayTest, StartsEmptyCentredAndFillingBlanks)
{
    EXPECT_EQ(display->getText(), "");
    EXPECT_EQ(display->getTextLength(), 0);
    EXPECT_EQ(display->getAlignment(), CCharacterDisplay::kAlignCentre);
    EXPECT_TRUE(display->getFillBlanks());
    EXPECT_FALSE(display->isDirty());
}

TEST_F(CharacterDisplayTest, SameTextTwiceMarksDirtyOnlyTheFirstTime)
{
    display->setText("AMT");
    EXPECT_TRUE(display->isDirty());
    EXPECT_EQ(display->getTextLength(), 3);
    display->setDirty(false);
    display->setText("AMT");
    EXPECT_FALSE(display->isDirty());
    // The std::string overload must compare with the stored text just as the character pointer one
    // does.
    display->setText(std::string("AMT"));
    EXPECT_FALSE(display->isDirty());
    display->setText(std::string("AM"));
    EXPECT_TRUE(display->isDirty());
    EXPECT_EQ(display->getText(), "AM");
}

TEST_F(CharacterDisplayTest, SameTextSetsTextLengthEvenWithoutRedraw)
{
    display->setText("LO");
    // The text is now "LOHIGH" but the length is still that of "LO".
    display->setTextAt("HIGH", 2);
    ASSERT_EQ(display->getTextLength(), 2);
    display->setDirty(false);
    // Equal to the stored text, so no redraw, but the length must still go from 2 to 6: an early
    // return before setting it would break this.
    display->setText("LOHIGH");
    EXPECT_FALSE(display->isDirty());
    EXPECT_EQ(display->getTextLength(), 6);
}

TEST_F(CharacterDisplayTest, ClearTextKeepsTextLengthAndTheNextSetTextSetsBoth)
{
    display->setText("GAIN");
    display->setDirty(false);
    display->clearText();
    EXPECT_TRUE(display->isDirty());
    EXPECT_EQ(display->getText(), "");
    // Still the length of "GAIN": clearing empties the text only.
    EXPECT_EQ(display->getTextLength(), 4);
    display->setText("HI");
    EXPECT_EQ(display->getText(), "HI");
    EXPECT_EQ(display->getTextLength(), 2);
}

// setTextAt on a stored text: the text after it; textLength stays that of the stored text.
struct OverwriteCase
{
    const char* name;
    const char* stored;
    const char* written;
    // Counted from 0; negative positions are refused.
    int16_t position;
    const char* after;
    // Whether the write asks for a redraw, which is not the same as whether the text changed.
    bool dirty;

    // Makes a failing case print its name instead of its raw bytes.
    friend void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test.
class CharacterDisplayOverwrite : public CharacterDisplayTest,
                                  public ::testing::WithParamInterface<OverwriteCase>
{
};

TEST_P(CharacterDisplayOverwrite, WritesFromThePositionOn)
{
    const OverwriteCase& c = GetParam();
    display->setText(c.stored);
    display->setDirty(false);
    display->setTextAt(c.written, c.position);
    EXPECT_EQ(display->getText(), c.after);
    EXPECT_EQ(display->isDirty(), c.dirty);
    // The length stays that of the stored text, even where "LO" has grown to "LHIGH".
    EXPECT_EQ(display->getTextLength(), std::string(c.stored).size());
    // Writing the same again through the other overload must leave the text as it is.
    display->setTextAt(std::string(c.written), c.position);
    EXPECT_EQ(display->getText(), c.after);
}

// Writing "RE" into "FREQ" or an empty text into "ERR" changes nothing and still marks dirty; only
// the negative position does not. Position 3 in "A" fills places 1 and 2 with spaces. The names
// become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, CharacterDisplayOverwrite,
    ::testing::Values(OverwriteCase{"Inside", "FREQ", "RE", 1, "FREQ", true},
                      OverwriteCase{"Replacing", "RATE", "OD", 1, "RODE", true},
                      OverwriteCase{"Lengthening", "LO", "HIGH", 1, "LHIGH", true},
                      OverwriteCase{"PastTheEndFillsWithSpaces", "A", "B", 3, "A  B", true},
                      OverwriteCase{"Nothing", "ERR", "", 1, "ERR", true},
                      OverwriteCase{"NegativePositionChangesNothing", "BITS", "X", -1, "BITS", false}),
    [](const ::testing::TestParamInfo<OverwriteCase>& info) { return std::string(info.param.name); });

TEST_F(CharacterDisplayTest, AlignmentMarksDirtyOnlyWhenItChanges)
{
    // Centre is what a new display has, so this sets nothing new.
    display->setAlignment(CCharacterDisplay::kAlignCentre);
    EXPECT_FALSE(display->isDirty());
    display->setAlignment(CCharacterDisplay::kAlignRight);
    EXPECT_TRUE(display->isDirty());
    EXPECT_EQ(display->getAlignment(), CCharacterDisplay::kAlignRight);
}

TEST_F(CharacterDisplayTest, FillBlanksDoesNotRedraw)
{
    // Unlike alignment, a changed setting here leaves the dirty mark alone.
    display->setFillBlanks(false);
    EXPECT_FALSE(display->getFillBlanks());
    EXPECT_FALSE(display->isDirty());
}

/*
 * Checks which strip cell a text display draws at each position of its field. Each case builds a
 * strip whose cells differ in red, sets field length, text, alignment and blank filling on a
 * display, draws into a transparent canvas, and reads one pixel per position back into a cell
 * number. A last test counts the references that displays hold on a shared strip.
 */
#include "controls/CMovieCharacterDisplay.h"
#include "tests/controls/LettronaTestMaps.h"
#include "tests/controls/OffscreenCanvas.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace lettronaTest;

namespace
{
constexpr int32_t kCellWidth = 3;
constexpr int32_t kCellHeight = 2;
constexpr int32_t kCells = 6; // the codes 32..37: ' ', '!', '"', '#', '$', '%'
constexpr int32_t kLeft = 4;
constexpr int32_t kTop = 5;
// Outside the cell numbers 0..5, so a pixel that was not drawn cannot pass for the blank cell 0.
constexpr int kUntouched = -1;

// A strip whose cell k is opaque with red 10 + 40 k.
CBitmap* numberedStrip()
{
    auto image = std::make_shared<CPixelImage>(kCellWidth, kCellHeight * kCells);
    // Two rows share a cell: rows 4 and 5 give cell 2 and red 90, which cellAt turns back into (90
    // - 10) / 40 = 2.
    for (int32_t y = 0; y < image->height(); ++y)
        for (int32_t x = 0; x < kCellWidth; ++x)
            image->setPixel(
                x, y,
                CPixelImage::premultiplied({static_cast<uint8_t>(10 + 40 * (y / kCellHeight)), 0, 0, 255}));
    return new CBitmap(std::shared_ptr<const CPixelImage>(image));
}

// The cell shown at a field position, or kUntouched.
int cellAt(OffscreenCanvas& canvas, int position)
{
    const CColor c = canvas.at(kLeft + position * kCellWidth + 1, kTop + 1);
    return c.alpha == 0 ? kUntouched : (c.red - 10) / 40;
}
} // namespace

// A field of fieldLength cells showing text; the cell expected at each field position.
struct StripCase
{
    const char* name;
    int fieldLength;
    const char* text;
    int16_t alignment;
    bool fillBlanks;
    std::vector<int> cells;

    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes.
    friend void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }
};

class MovieCharacterDisplayCells : public ::testing::TestWithParam<StripCase>
{
};

TEST_P(MovieCharacterDisplayCells, DrawsTheTextsCellsAlignedInTheField)
{
    const StripCase& c = GetParam();
    CBitmap* strip = numberedStrip();
    auto* view =
        new CMovieCharacterDisplay(CRect{kLeft, kTop, kLeft + 40, kTop + kCellHeight}, strip, kCellHeight);
    strip->forget();
    // The filler text sets the field length, which stays after clearText, so a field of 2 shows
    // only '%' and '$' of "%$#".
    view->setText(std::string(static_cast<size_t>(c.fieldLength), '#'));
    view->clearText();
    view->setTextAt(c.text, 0);
    view->setAlignment(c.alignment);
    view->setFillBlanks(c.fillBlanks);
    OffscreenCanvas canvas(60, 20, kTransparent);
    view->draw(*canvas.context);
    EXPECT_FALSE(view->isDirty());
    std::vector<int> cells;
    // Reads one position more than the case lists, to catch drawing past the field's end.
    for (int position = 0; position < static_cast<int>(c.cells.size()) + 1; ++position)
        cells.push_back(cellAt(canvas, position));
    std::vector<int> expected = c.cells;
    expected.push_back(kUntouched); // nothing beyond the field
    EXPECT_EQ(cells, expected);
    view->forget();
}

// A cell is the character code minus 32, so '$' (36) gives 4. One character centred in 4 cells
// starts at (4 - 1) / 2 = 1, and codes outside 32..37 show cell 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, MovieCharacterDisplayCells,
    ::testing::Values(
        StripCase{"FullField", 2, "!\"", CCharacterDisplay::kAlignLeft, true, {1, 2}},
        StripCase{"LeftFilled", 4, "!", CCharacterDisplay::kAlignLeft, true, {1, 0, 0, 0}},
        StripCase{"CentreFilled", 4, "!", CCharacterDisplay::kAlignCentre, true, {0, 1, 0, 0}},
        StripCase{"RightFilled", 4, "!", CCharacterDisplay::kAlignRight, true, {0, 0, 0, 1}},
        StripCase{
            "RightUnfilled", 4, "!$", CCharacterDisplay::kAlignRight, false, {kUntouched, kUntouched, 1, 4}},
        StripCase{"EmptyUnfilled", 2, "", CCharacterDisplay::kAlignLeft, false, {kUntouched, kUntouched}},
        StripCase{"TextLongerThanTheField", 2, "%$#", CCharacterDisplay::kAlignLeft, true, {5, 4}},
        StripCase{
            "CharactersWithoutACellAreBlank", 3, "\x01~%", CCharacterDisplay::kAlignLeft, true, {0, 0, 5}}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(CMovieCharacterDisplay, HoldsOneStripReferencePerDisplay)
{
    CBitmap* strip = numberedStrip();
    auto* view = new CMovieCharacterDisplay(CRect{0, 0, 9, 2}, strip, kCellHeight);
    CView* copy = view->newCopy();
    // One reference from creation, one for the view and one for its copy.
    EXPECT_EQ(strip->getNbReference(), 3);
    view->forget();
    copy->forget();
    EXPECT_EQ(strip->getNbReference(), 1);
    strip->forget();
}

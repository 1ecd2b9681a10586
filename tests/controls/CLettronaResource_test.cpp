/*
 * Tests the bitmap font from both sides: first the glyph map and image that ship with the module,
 * then how the font class reads maps in general. The module tests decode the records straight from
 * the resource bytes, without the font class, so that its answers can be compared with an
 * independent reading. The later tests build small maps in memory, some of them damaged, and ask
 * for characters. What they pin down is the fallback: a character without an accepted record gets
 * record 0, and if that one is unusable too, an empty glyph.
 */
#include "controls/CBitmapCache.h"
#include "controls/CLettronaResource.h"
#include "resources/zunResources.h"
#include "tests/controls/LettronaTestMaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace lettronaTest;

namespace
{
// A 20-byte header and 95 records of 16 bytes: 20 + 1520 = 1540.
constexpr size_t kModuleMapBytes = 1540;
constexpr int32_t kImageWidth = 128;
constexpr int32_t kImageHeight = 64;
// Rows are 9 apart: 8 for the glyphs and one empty line between them.
const std::vector<uint16_t> kRowTops{1, 10, 19, 28, 37};
const std::string kWideGlyphs = "#%*+@MNVWXYmnvwxy";
constexpr uint32_t kPound = 163;

// The "#20000" form is the Windows way to write a numeric resource id as a string; the header test
// checks that the number finds the same data.
zunResource moduleMap()
{
    return zunFindResource("LETTRONA_MAP", "#20000");
}

// Reads the record count from byte 10 of the header and decodes that many records, with no check
// of the map's size; the header test compares the two. The list is built anew on each call.
std::vector<CLettronaGlyph> moduleRecords()
{
    const zunResource map = moduleMap();
    std::vector<CLettronaGlyph> records;
    for (size_t i = 0; i < u16(map.data + 10); ++i)
        records.push_back(record(map.data, i));
    return records;
}

CLettronaGlyph recordOf(uint32_t code)
{
    for (const CLettronaGlyph& g : moduleRecords())
        if (g.code == code) return g;
    // An unknown code gives a zeroed glyph, so an expectation about a missing character fails on
    // its values and does not crash.
    return {};
}
} // namespace

TEST(LettronaModuleMap, HeaderIsTheFormatsWithNinetyFiveGlyphs)
{
    const zunResource map = moduleMap();
    ASSERT_NE(map.data, nullptr);
    EXPECT_EQ(map.data, zunFindResource("LETTRONA_MAP", 20000).data);
    ASSERT_EQ(map.size, kModuleMapBytes);
    EXPECT_EQ(std::memcmp(map.data, "LETTRONA", 8), 0);
    const std::vector<uint16_t> fields{u16(map.data + 8),  u16(map.data + 10), u16(map.data + 12),
                                       u16(map.data + 14), u16(map.data + 16), u16(map.data + 18)};
    // The six 16-bit fields take up bytes 8 to 19, so the records begin at byte 20. The second
    // field is the record count used in the size check below.
    EXPECT_EQ(fields, (std::vector<uint16_t>{1, 95, 1, 32, 163, 8}));
    EXPECT_EQ(map.size, 20 + 16 * size_t{fields[1]});
}

// Codes 32 to 126 are 95 characters; dropping the back quote and adding the pound sign makes 95
// again.
TEST(LettronaModuleMap, CodesAreThePrintableAsciiWithoutBackQuoteThenThePound)
{
    std::vector<uint32_t> expected;
    for (uint32_t code = 32; code <= 126; ++code)
        if (code != '`') expected.push_back(code);
    expected.push_back(kPound);
    std::vector<uint32_t> codes;
    for (const CLettronaGlyph& g : moduleRecords())
        codes.push_back(g.code);
    EXPECT_EQ(codes, expected);
}

TEST(LettronaModuleMap, CellsArePackedInCodeOrderInFiveRowsInsideTheImage)
{
    std::set<uint16_t> rowsUsed;
    const CLettronaGlyph* previous = nullptr;
    for (const CLettronaGlyph& g : moduleRecords())
    {
        SCOPED_TRACE(g.code);
        EXPECT_EQ(g.height, 8);
        EXPECT_EQ(g.xOffset, 0);
        EXPECT_NE(std::find(kRowTops.begin(), kRowTops.end(), g.srcY), kRowTops.end());
        EXPECT_LE(g.srcX + g.width, kImageWidth);
        EXPECT_LE(g.srcY + g.height, kImageHeight);
        // A change of srcY marks a new row, and the first record counts as one too.
        if (!previous || g.srcY != previous->srcY)
        {
            // A row opens at x 1, below the previous row.
            EXPECT_EQ(g.srcX, 1);
            if (previous)
            {
                EXPECT_EQ(g.srcY, previous->srcY + 9);
            }
        }
        else
        {
            // One pixel after the previous cell; a 0-wide cell takes no room.
            EXPECT_EQ(g.srcX, previous->srcX + previous->width + (previous->width ? 1 : 0));
        }
        rowsUsed.insert(g.srcY);
        // The range-for keeps the returned vector alive for the whole loop, so this pointer to an
        // earlier record stays valid in the next round.
        previous = &g;
    }
    EXPECT_EQ(rowsUsed, std::set<uint16_t>(kRowTops.begin(), kRowTops.end()));
    EXPECT_EQ(recordOf(' ').srcX, 1);
    EXPECT_EQ(recordOf(' ').srcY, 1);
    // The space is 0 wide and takes no room, so it shares its position with the exclamation mark.
    EXPECT_EQ(recordOf('!').srcX, 1);
}

TEST(LettronaModuleMap, AdvancesFollowTheWidths)
{
    for (const CLettronaGlyph& g : moduleRecords())
    {
        SCOPED_TRACE(g.code);
        if (g.code == ' ')
        {
            EXPECT_EQ(g.width, 0);
            EXPECT_EQ(g.advance, 4);
        }
        else if (g.code == kPound)
        {
            EXPECT_EQ(g.width, 1);
            EXPECT_EQ(g.advance, 5);
        }
        else if (kWideGlyphs.find(static_cast<char>(g.code)) != std::string::npos)
        {
            // Wide glyphs advance by their width plus 2, the ordinary ones below by their width
            // plus 1. The pound sign is handled before this branch, so the codes cast to char here
            // are plain ASCII.
            EXPECT_EQ(g.width, 6);
            EXPECT_EQ(g.advance, 8);
        }
        else
        {
            EXPECT_GE(g.width, 1);
            EXPECT_LE(g.width, 5);
            EXPECT_EQ(g.advance, g.width + 1);
        }
    }
    // "AMT" advances 6 + 8 + 5 = 19.
    EXPECT_EQ(recordOf('A').width, 5);
    EXPECT_EQ(recordOf('T').width, 4);
}

TEST(LettronaModuleMap, GlyphImageIsRedCoverageInsideTheCellsOnly)
{
    const auto image = CBitmapCache::image("PNG", CLettronaResource::kResourceId);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width(), kImageWidth);
    ASSERT_EQ(image->height(), kImageHeight);
    const std::vector<CLettronaGlyph> records = moduleRecords();
    // Finds the cell that holds a pixel. Right and bottom edges are exclusive, so the 0-wide space
    // can never match.
    auto cellOf = [&records](int32_t x, int32_t y) -> const CLettronaGlyph*
    {
        for (const CLettronaGlyph& g : records)
            if (x >= g.srcX && x < g.srcX + g.width && y >= g.srcY && y < g.srcY + g.height) return &g;
        return nullptr;
    };
    std::set<uint32_t> inked;
    for (int32_t y = 0; y < kImageHeight; ++y)
        for (int32_t x = 0; x < kImageWidth; ++x)
        {
            const CColor c = image->colourAt(x, y);
            if (c.alpha == 0) continue;
            // The pixel's own alpha goes into the expected colour, so any opacity passes but the
            // colour must be pure red.
            EXPECT_EQ(c, (CColor{255, 0, 0, c.alpha})) << x << ", " << y;
            const CLettronaGlyph* cell = cellOf(x, y);
            // Has to be an ASSERT, because the next line reads through the pointer.
            ASSERT_NE(cell, nullptr) << "ink outside every cell at " << x << ", " << y;
            inked.insert(cell->code);
        }
    EXPECT_EQ(inked.size(), records.size() - 1) << "every glyph but the space has ink";
    EXPECT_FALSE(inked.contains(' '));
}

TEST(CLettronaResource, DefaultFontIsTheModulesGlyphsAndImage)
{
    auto* font = new CLettronaResource();
    ASSERT_NE(font->getBitmap(), nullptr);
    EXPECT_EQ(font->getBitmap()->getWidth(), kImageWidth);
    EXPECT_EQ(font->getBitmap()->getHeight(), kImageHeight);
    for (const CLettronaGlyph& g : moduleRecords())
        EXPECT_EQ(font->getGlyph(static_cast<uint8_t>(g.code)), g) << g.code;
    // A character without a record is drawn with record 0, the space.
    EXPECT_EQ(font->getGlyph('`'), recordOf(' '));
    // Code 0 has no record either and falls back in the same way.
    EXPECT_EQ(font->getGlyph(0), recordOf(' '));
    font->forget();
}

TEST(CLettronaResource, KeysGlyphsByTheCodesLowByteALaterRecordReplacingAnEarlier)
{
    const CLettronaGlyph first{'A', 1, 1, 5, 8, 0, 6};
    // The low byte of 0x141 is 0x41, which is 'A', so this record competes with the first one for
    // the same character.
    const CLettronaGlyph second{0x141, 10, 1, 4, 8, 0, 5};
    // Also ends in 0x41, but its cell runs to x 126 + 4 = 130, past the image's right edge.
    const CLettronaGlyph outside{0x241, 126, 1, 4, 8, 0, 5};
    const std::vector<uint8_t> map =
        MapWriter{}.add({' ', 1, 1, 0, 8, 0, 4}).add(first).add(second).add(outside).bytes();
    CBitmap* image = blankGlyphImage();
    auto* font = new CLettronaResource({map.data(), map.size()}, image);
    // The third 'A' lies outside the image and is skipped, so the second stays.
    EXPECT_EQ(font->getGlyph('A'), second);
    font->forget();
    image->forget();
}

TEST(CLettronaResource, TakesAReferenceOnItsGlyphImageAndGivesItBack)
{
    const std::vector<uint8_t> map = MapWriter{}.add({' ', 1, 1, 0, 8, 0, 4}).bytes();
    CBitmap* image = blankGlyphImage();
    auto* font = new CLettronaResource({map.data(), map.size()}, image);
    EXPECT_EQ(font->getBitmap(), image);
    // One reference is the test's and one the font's; releasing the font must bring the count back
    // to 1 and leave the image alive.
    EXPECT_EQ(image->getNbReference(), 2);
    font->forget();
    EXPECT_EQ(image->getNbReference(), 1);
    image->forget();
}

// A hand-made map and what the font must answer for some characters.
struct MapCase
{
    const char* name;
    // A function and not the bytes themselves, so the map is built when the test runs and not when
    // the cases are registered.
    std::function<std::vector<uint8_t>()> map;
    std::vector<std::pair<uint8_t, CLettronaGlyph>> expected;

    friend void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }
};

class LettronaMapMends : public ::testing::TestWithParam<MapCase>
{
};

namespace
{
// Cells laid out as in the module: A covers x 1 to 5, B 7 to 11 and C 13 to 17, with a free column
// between them.
const CLettronaGlyph kSpace{' ', 1, 1, 0, 8, 0, 4};
const CLettronaGlyph kA{'A', 1, 1, 5, 8, 0, 6};
const CLettronaGlyph kB{'B', 7, 1, 5, 8, 0, 6};
const CLettronaGlyph kC{'C', 13, 1, 5, 8, 0, 6};
// What the font answers when there is no usable record 0 to fall back on.
const CLettronaGlyph kEmpty{};

std::vector<uint8_t> spaceABC()
{
    return MapWriter{}.add(kSpace).add(kA).add(kB).add(kC).bytes();
}

// Cuts the map short to imitate a truncated resource. The full map has 20 + 4 * 16 = 84 bytes, and
// count must not exceed that.
std::vector<uint8_t> spaceABCFirstBytes(size_t count)
{
    const std::vector<uint8_t> map = spaceABC();
    return {map.begin(), map.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Records for the codes 0..count-1, each a valid 1-pixel cell.
std::vector<uint8_t> recordsForCodes(uint32_t count)
{
    MapWriter writer;
    for (uint32_t code = 0; code < count; ++code)
        writer.add({code, static_cast<uint16_t>(code % 100), 1, 1, 8, 0, static_cast<uint16_t>(code)});
    return writer.bytes();
}

// Must build the same glyph as recordsForCodes does, since the expected answers are taken from
// here.
CLettronaGlyph codeRecord(uint32_t code)
{
    return {code, static_cast<uint16_t>(code % 100), 1, 1, 8, 0, static_cast<uint16_t>(code)};
}
} // namespace

TEST_P(LettronaMapMends, AnswersEveryCharacterFromTheRecordsItAccepts)
{
    const std::vector<uint8_t> bytes = GetParam().map();
    CBitmap* image = blankGlyphImage();
    // An empty map is passed as a null pointer with size 0, the form a missing resource takes.
    auto* font = new CLettronaResource({bytes.empty() ? nullptr : bytes.data(), bytes.size()}, image);
    for (const auto& [character, glyph] : GetParam().expected)
        EXPECT_EQ(font->getGlyph(character), glyph) << "character " << int(character);
    // Whatever the map, no record points outside the glyph image.
    for (int c = 0; c < 256; ++c)
    {
        const CLettronaGlyph g = font->getGlyph(static_cast<uint8_t>(c));
        EXPECT_LE(g.srcX + g.width, image->getWidth());
        EXPECT_LE(g.srcY + g.height, image->getHeight());
    }
    font->forget();
    image->forget();
}

// The cut cases stop one byte early: 19 bytes are less than a header, so nothing is read, while 83
// bytes hold three whole records, so C falls back to the space.
INSTANTIATE_TEST_SUITE_P(
    Maps, LettronaMapMends,
    ::testing::Values(
        MapCase{"WellFormed", spaceABC, {{'A', kA}, {'B', kB}, {'C', kC}, {' ', kSpace}, {'Z', kSpace}}},
        MapCase{"Missing", [] { return std::vector<uint8_t>{}; }, {{'A', kEmpty}, {' ', kEmpty}}},
        MapCase{"HeaderCutShort", [] { return spaceABCFirstBytes(19); }, {{'A', kEmpty}, {' ', kEmpty}}},
        MapCase{"LastRecordCutShort",
                [] { return spaceABCFirstBytes(20 + 4 * 16 - 1); },
                {{'A', kA}, {'B', kB}, {'C', kSpace}}},
        MapCase{"CountBeyondTheRecords",
                []
                {
                    std::vector<uint8_t> map = spaceABC();
                    // Byte 10 is the low byte of the record count. It claims 200 records where the
                    // bytes hold four, so reading has to stop at the end of the data.
                    map[10] = 200;
                    return map;
                },
                {{'A', kA}, {'C', kC}, {'D', kSpace}}},
        MapCase{"CountBelowTheRecords",
                []
                {
                    std::vector<uint8_t> map = spaceABC();
                    // With a count of 2 the space and A are read; B and C are present in the bytes
                    // but ignored.
                    map[10] = 2;
                    return map;
                },
                {{'A', kA}, {'B', kSpace}, {'C', kSpace}}},
        MapCase{"NoRecords", [] { return MapWriter{}.bytes(); }, {{'A', kEmpty}, {' ', kEmpty}}},
        MapCase{"MoreThan127Records",
                [] { return recordsForCodes(200); },
                {{0, codeRecord(0)}, {126, codeRecord(126)}, {127, codeRecord(0)}, {199, codeRecord(0)}}},
        MapCase{"CellPastTheRightEdge",
                [] {
                    // The cell ends at 124 + 5 = 129, one more than kImageWidth.
                    return MapWriter{}.add(kSpace).add(kA).add({'B', 124, 1, 5, 8, 0, 6}).bytes();
                },
                {{'A', kA}, {'B', kSpace}}},
        MapCase{"CellPastTheBottomEdge",
                [] {
                    // The cell ends at 57 + 8 = 65, one more than kImageHeight.
                    return MapWriter{}.add(kSpace).add(kA).add({'B', 1, 57, 5, 8, 0, 6}).bytes();
                },
                {{'A', kA}, {'B', kSpace}}},
        MapCase{"EmptyCellOutsideTheImage",
                [] {
                    // The cell has no pixels, yet its position alone gets the record refused, so B
                    // is answered with the space.
                    return MapWriter{}.add(kSpace).add({'B', 60000, 60000, 0, 0, 0, 6}).bytes();
                },
                {{'B', kSpace}}},
        MapCase{"RecordZeroOutsideTheImage",
                [] {
                    // A refused record 0 leaves nothing to fall back on, so the space and Z get
                    // the empty glyph, while the valid A after it is still accepted.
                    return MapWriter{}.add({' ', 200, 1, 0, 8, 0, 4}).add(kA).bytes();
                },
                {{'A', kA}, {' ', kEmpty}, {'Z', kEmpty}}}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

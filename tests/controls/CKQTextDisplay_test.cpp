/*
 * Checks the text view that draws with the bitmap font by comparing whole rendered canvases with a
 * picture rebuilt from the glyph image. The fixture holds one font, one display and the latest
 * canvas; a test makes the display, sets text, alignment or alpha, calls draw and then compares.
 * The expected picture takes its cells from the same font but its pen positions from numbers
 * written out by hand, so the layout is what gets tested. The tests at the end do without the
 * fixture and cover a missing font and the reference counts.
 */
#include "controls/CBitmapCache.h"
#include "controls/CKQTextDisplay.h"
#include "tests/controls/LettronaTestMaps.h"
#include "tests/controls/OffscreenCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

using namespace lettronaTest;

namespace
{
// The editor's first label view, 33 x 7; glyphs are 8 high.
const CRect kLabel{296, 91, 329, 98};
// Leaves room around the label so that overshoot can be seen: five M's starting at x 292 end at
// 292 + 40 = 332, and a descender in row 98 still falls on the canvas.
constexpr int32_t kCanvasWidth = 340;
constexpr int32_t kCanvasHeight = 110;

// The module font drawn into an empty canvas.
class TextDisplayTest : public ::testing::Test
{
protected:
    // The display is null until makeDisplay has run. The font may be a replacement put in by the
    // test, so whatever the member points to by now must carry one reference of the fixture's own.
    void TearDown() override
    {
        if (display) display->forget();
        font->forget();
    }

    // Call it once in a test: the member keeps a single pointer, and TearDown releases just that
    // display.
    CKQTextDisplay& makeDisplay(const CRect& size = kLabel)
    {
        display = new CKQTextDisplay(size, font);
        return *display;
    }

    // Starts from a new transparent canvas on every call, so a second draw in one test shows
    // nothing left over from the first. makeDisplay must have run before.
    void draw(int32_t scale = 1)
    {
        canvas = std::make_unique<OffscreenCanvas>(kCanvasWidth, kCanvasHeight, kTransparent, scale);
        display->draw(*canvas->context);
    }

    // The glyph image's colour for a character's pixel (dx, dy) of its cell.
    CColor glyphPixel(char character, int32_t dx, int32_t dy) const
    {
        // The cast keeps characters above 127 from becoming negative codes where char is signed.
        const CLettronaGlyph g = font->getGlyph(static_cast<uint8_t>(character));
        return glyphImage->colourAt(g.srcX + dx, g.srcY + dy);
    }

    // Every canvas pixel is the glyph image's pixel of the character drawn there, its alpha scaled by
    // alpha, or transparent where no glyph lies; glyphs are (character, left x), top at y.
    void expectGlyphs(const std::vector<std::pair<char, int32_t>>& glyphs, int32_t y, uint8_t alpha = 255)
    {
        CPixelImage expected(kCanvasWidth, kCanvasHeight);
        for (const auto& [character, x] : glyphs)
        {
            const CLettronaGlyph g = font->getGlyph(static_cast<uint8_t>(character));
            for (int32_t dy = 0; dy < g.height; ++dy)
                for (int32_t dx = 0; dx < g.width; ++dx)
                {
                    CColor c = glyphPixel(character, dx, dy);
                    // Adding 127 before the division rounds to the nearest step: an opaque pixel
                    // at alpha 80 gives (20400 + 127) / 255 = 80.
                    c.alpha = static_cast<uint8_t>((c.alpha * alpha + 127) / 255);
                    if (c.alpha == 0) c = {0, 0, 0, 0};
                    expected.setPixel(x + dx, y + dy, CPixelImage::premultiplied(c));
                }
        }
        int mismatches = 0;
        for (int32_t py = 0; py < kCanvasHeight; ++py)
            for (int32_t px = 0; px < kCanvasWidth; ++px)
            {
                const CColor want = expected.colourAt(px, py);
                const CColor got = canvas->at(px, py);
                // One step of alpha is allowed for rounding while drawing. Red is compared just
                // where ink is expected, since the colour of a transparent pixel means nothing.
                const bool same =
                    std::abs(want.alpha - got.alpha) <= 1 && (want.alpha == 0 || want.red == got.red);
                // The first five bad pixels are reported and the rest merely counted, so a shifted
                // glyph gives a short log while the final check still fails with the full total.
                if (!same && ++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << px << ", " << py << ": alpha " << int(got.alpha)
                                  << ", expected " << int(want.alpha);
            }
        EXPECT_EQ(mismatches, 0);
    }

    // The fixture owns the reference that comes with new, and a display adds its own. A test that
    // swaps the font has to release this one first.
    CLettronaResource* font = new CLettronaResource();
    std::shared_ptr<const CPixelImage> glyphImage =
        CBitmapCache::image("PNG", CLettronaResource::kResourceId);
    CKQTextDisplay* display = nullptr;
    std::unique_ptr<OffscreenCanvas> canvas;
};
} // namespace

// Text and alignment, and where each glyph's left edge lands in the label view spanning x 296..329.
struct PlacementCase
{
    const char* name;
    const char* text;
    int16_t alignment;
    std::vector<int32_t> glyphLefts;

    // GoogleTest finds this friend through argument-dependent lookup and prints the case's name
    // instead of the raw bytes of the struct.
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class TextDisplayPlacement : public TextDisplayTest, public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P(TextDisplayPlacement, DrawsEachGlyphAtItsPenPosition)
{
    // Right alignment ends the text at x 329, so AMT starts at 329 - 19 = 310. GAIN centred starts
    // at 312 - 24 / 2 = 300, and its A follows after the advance of G at 300 + 6 = 306.
    const PlacementCase& c = GetParam();
    CKQTextDisplay& view = makeDisplay();
    view.setText(c.text);
    view.setAlignment(c.alignment);
    draw();
    std::vector<std::pair<char, int32_t>> glyphs;
    for (size_t i = 0; i < c.glyphLefts.size(); ++i)
        glyphs.emplace_back(c.text[i], c.glyphLefts[i]);
    // The loop runs over the expected positions, so a text longer than its list would be compared
    // with too few glyphs; this check stops such a case.
    ASSERT_EQ(glyphs.size(), std::string(c.text).size());
    expectGlyphs(glyphs, kLabel.top);
}

// Advances: A 6, M 8, T 5 (19 for "AMT"); L 5, O 6 (11); G 6, A 6, I 4, N 8 (24); "-" 4.
INSTANTIATE_TEST_SUITE_P(
    Labels, TextDisplayPlacement,
    ::testing::Values(
        // Centre: (296 + 329) / 2 - 19 / 2 = 312 - 9.
        PlacementCase{"AmtCentred", "AMT", CCharacterDisplay::kAlignCentre, {303, 309, 317}},
        PlacementCase{"AmtLeft", "AMT", CCharacterDisplay::kAlignLeft, {296, 302, 310}},
        PlacementCase{"AmtRight", "AMT", CCharacterDisplay::kAlignRight, {310, 316, 324}},
        // 11 / 2 truncates to 5.
        PlacementCase{"OddSumCentred", "LO", CCharacterDisplay::kAlignCentre, {307, 312}},
        PlacementCase{"GainCentred", "GAIN", CCharacterDisplay::kAlignCentre, {300, 306, 312, 316}},
        PlacementCase{"MinusCentred", "-", CCharacterDisplay::kAlignCentre, {310}},
        PlacementCase{"EmptyCentred", "", CCharacterDisplay::kAlignCentre, {}},
        PlacementCase{"EmptyRight", "", CCharacterDisplay::kAlignRight, {}},
        // Wider than the view: drawn beyond both edges, not clipped.
        PlacementCase{
            "WiderThanTheView", "MMMMM", CCharacterDisplay::kAlignCentre, {292, 300, 308, 316, 324}},
        // The descender reaches row 7, below the 7-pixel view.
        PlacementCase{"DescenderBelowTheView", "g", CCharacterDisplay::kAlignLeft, {296}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(TextDisplayTest, StartsLeftAligned)
{
    EXPECT_EQ(makeDisplay().getAlignment(), CCharacterDisplay::kAlignLeft);
}

class TextDisplayAlpha : public TextDisplayTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(TextDisplayAlpha, ScalesTheGlyphsOpacityWithoutTinting)
{
    const auto alpha = static_cast<uint8_t>(GetParam());
    CKQTextDisplay& view = makeDisplay();
    view.setText("AMT");
    view.setAlignment(CCharacterDisplay::kAlignCentre);
    view.setAlpha(alpha);
    // Full opacity is the value that leaves the transparency flag off; 80 and 175 turn it on.
    EXPECT_EQ(view.getTransparency(), alpha < 255);
    draw();
    expectGlyphs({{'A', 303}, {'M', 309}, {'T', 317}}, kLabel.top, alpha);
}

INSTANTIATE_TEST_SUITE_P(ActiveInactiveAndPlain, TextDisplayAlpha, ::testing::Values(80, 175, 255));

TEST_F(TextDisplayTest, AlphaMarksDirtyOnlyWhenTheLookChanges)
{
    CKQTextDisplay& view = makeDisplay();
    // A new display is clean and already at 255, so this call changes nothing and must not mark it
    // dirty.
    view.setAlpha(255);
    EXPECT_FALSE(view.isDirty());
    view.setAlpha(80);
    EXPECT_TRUE(view.isDirty());
    view.setDirty(false);
    view.setAlpha(80);
    EXPECT_FALSE(view.isDirty());
    view.setAlpha(175);
    EXPECT_TRUE(view.isDirty());
    view.setDirty(false);
    view.setAlpha(255);
    EXPECT_TRUE(view.isDirty());
    EXPECT_FALSE(view.getTransparency());
}

TEST_F(TextDisplayTest, DrawingMarksTheViewClean)
{
    CKQTextDisplay& view = makeDisplay();
    view.setText("HI");
    ASSERT_TRUE(view.isDirty());
    draw();
    EXPECT_FALSE(view.isDirty());
}

TEST_F(TextDisplayTest, AfterClearTextNothingIsDrawnUntilTheNextText)
{
    CKQTextDisplay& view = makeDisplay();
    view.setText("GAIN");
    view.setDirty(false);
    view.clearText();
    EXPECT_TRUE(view.isDirty());
    // Clearing hides the text but keeps its length, so the length does not tell whether anything
    // will be drawn.
    EXPECT_EQ(view.getTextLength(), 4);
    draw();
    expectGlyphs({}, kLabel.top);
    view.setText("LO");
    draw();
    expectGlyphs({{'L', 296}, {'O', 301}}, kLabel.top);
}

TEST_F(TextDisplayTest, OnlyTextLengthCharactersOfALengthenedTextAreDrawn)
{
    CKQTextDisplay& view = makeDisplay();
    view.setText("LO");
    // Overwrites from index 1 and grows the string to five characters, while the length stays at
    // the 2 that setText gave it. Drawing therefore stops after L and H, with H at 296 + 5 = 301.
    view.setTextAt("HIGH", 1);
    ASSERT_EQ(view.getText(), "LHIGH");
    ASSERT_EQ(view.getTextLength(), 2);
    draw();
    expectGlyphs({{'L', 296}, {'H', 301}}, kLabel.top);
}

TEST_F(TextDisplayTest, CharacterWithoutGlyphAdvancesAsTheSpace)
{
    CKQTextDisplay& view = makeDisplay();
    // The back quote has no record in the font and takes the space's advance of 4, so the second A
    // lands at 296 + 6 + 4 = 306.
    view.setText("A`A");
    draw();
    expectGlyphs({{'A', 296}, {'A', 306}}, kLabel.top);
}

TEST_F(TextDisplayTest, DoubledContextDrawsEachGlyphPixelAsTwoByTwo)
{
    CKQTextDisplay& view = makeDisplay();
    view.setText("A");
    view.setAlpha(175);
    draw(2);
    const CLettronaGlyph a = font->getGlyph('A');
    for (int32_t dy = 0; dy < 2 * a.height; ++dy)
        for (int32_t dx = 0; dx < 2 * a.width; ++dx)
        {
            // View coordinates double on this canvas: the label's left edge 296 is pixel 592, and
            // dx / 2 maps pixels 592 and 593 to the same glyph column.
            const CColor got = canvas->at(2 * kLabel.left + dx, 2 * kLabel.top + dy);
            const int want = (glyphPixel('A', dx / 2, dy / 2).alpha * 175 + 127) / 255;
            EXPECT_NEAR(got.alpha, want, 1) << dx << ", " << dy;
        }
    EXPECT_EQ(canvas->at(2 * kLabel.left + 2 * a.width, 2 * kLabel.top + 2).alpha, 0);
}

TEST_F(TextDisplayTest, FontWithoutAMapDrawsNothing)
{
    // The old font must be released before its pointer is overwritten. The new one takes its own
    // reference to the image, so the local reference can be given up right after.
    font->forget();
    CBitmap* image = new CBitmap(CLettronaResource::kResourceId);
    font = new CLettronaResource({nullptr, 0}, image);
    image->forget();
    CKQTextDisplay& view = makeDisplay();
    view.setText("AMT");
    draw();
    expectGlyphs({}, kLabel.top);
}

TEST(CKQTextDisplay, WithoutAFontDrawsNothing)
{
    auto* view = new CKQTextDisplay(kLabel, nullptr);
    view->setText("AMT");
    OffscreenCanvas canvas(kCanvasWidth, kCanvasHeight, kTransparent);
    view->draw(*canvas.context);
    // A draw that had nothing to show still counts as done, so the view ends up clean.
    EXPECT_FALSE(view->isDirty());
    for (int32_t x = kLabel.left; x < kLabel.right; ++x)
        EXPECT_EQ(canvas.at(x, kLabel.top + 2).alpha, 0);
    view->forget();
}

namespace
{
// A font that counts its destructions.
class CountedFont : public CLettronaResource
{
public:
    explicit CountedFont(int& destroyedCount) : destroyed(destroyedCount) {}
    ~CountedFont() override { ++destroyed; }

private:
    // Refers to the test's local counter, which therefore has to outlive the font.
    int& destroyed;
};
} // namespace

TEST(CKQTextDisplay, EachDisplayHoldsOneFontReferenceUntilDestroyed)
{
    int destroyed = 0;
    auto* font = new CountedFont(destroyed);
    auto* first = new CKQTextDisplay(kLabel, font);
    auto* second = new CKQTextDisplay(kLabel, font);
    CView* copy = first->newCopy();
    // One reference from new, and one for each of the two displays and the copy.
    EXPECT_EQ(font->getNbReference(), 4);
    first->forget();
    copy->forget();
    EXPECT_EQ(font->getNbReference(), 2);
    // The test gives up its own reference while the second display still holds the last one, so
    // the font is destroyed with that display and not here.
    font->forget();
    EXPECT_EQ(destroyed, 0);
    second->forget();
    EXPECT_EQ(destroyed, 1);
}

// The editor at zoom 2, drawn off-screen beside the same editor at zoom 1: where every control and the
// knob labels' glyphs land, what a drag covers, the picture as a whole, and how the zoom is chosen (the
// host's scale message, the zoom menu of the logo area, the saved choice of later instances).

#include "controls/CHighlightFrame.h"
#include "controls/CKQTextDisplay.h"
#include "editor/zunEditor.h"
#include "editor/zunZoom.h"
#include "editor/zunZoomMenu.h"
#include "shell/Ferrovox.h"
#include "tests/params/TemporaryDataHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace layout = zunEditorLayout;

namespace
{
struct Request
{
    int32_t opcode;
    int32_t index;
    intptr_t value;
};
std::vector<Request> hostRequests;

intptr_t recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float)
{
    if (opcode == audioMasterVersion) return 2400;
    hostRequests.push_back({opcode, index, value});
    return 0;
}

std::vector<Request> sizeRequests()
{
    std::vector<Request> sizes;
    for (const Request& r : hostRequests)
        if (r.opcode == audioMasterSizeWindow) sizes.push_back(r);
    return sizes;
}

constexpr int32_t kInput = 23;
constexpr int32_t kHiType = 12;
constexpr int32_t kAmountLabelTag = 27;
/// "Fuzz": its first knob is labelled "AMT".
constexpr float kFuzz = 1.0f / 7.0f;
constexpr CPoint kLogo{500, 320};

CPoint centreOf(const CRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

CRect doubled(const CRect& r)
{
    return {2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom};
}

/// The smallest rectangle holding every pixel in which two images of one size differ; empty if none.
CRect changedArea(const CPixelImage& before, const CPixelImage& after)
{
    CRect area{after.width(), after.height(), 0, 0};
    for (int32_t y = 0; y < after.height(); ++y)
        for (int32_t x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                area = {std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1),
                        std::max(area.bottom, y + 1)};
    return area.isEmpty() ? CRect{} : area;
}

/// One instance with its editor open off-screen at a zoom the host sets (as the screenshot tool does).
struct ZoomedEditor
{
    explicit ZoomedEditor(int zoom) : plugin(std::make_unique<Ferrovox>(recordingHost))
    {
        editor = static_cast<zunEditor*>(plugin->getEditor());
        editor->setHostScaleFactor(static_cast<float>(zoom));
        editor->openOffscreen();
        editor->renderOffscreen();
    }
    CHighlightFrame& frame() const { return *static_cast<CHighlightFrame*>(editor->getFrame()); }
    const CPixelImage& render() const
    {
        editor->renderOffscreen();
        return editor->image();
    }

    std::unique_ptr<Ferrovox> plugin;
    zunEditor* editor = nullptr;
};

/// Where the pixels changed when control tag went from one end of its range to the other.
CRect areaOfValueChange(const ZoomedEditor& zoomed, int32_t tag)
{
    CControl* control = zoomed.frame().getControl(tag);
    const CPixelImage before = zoomed.render();
    control->setValue(control->getValue() < 0.5f ? 1.0f : 0.0f);
    return changedArea(before, zoomed.render());
}

/// The first column of each run of columns in which the two images differ, in rows top..bottom-1.
std::vector<int32_t> glyphStarts(const CPixelImage& before, const CPixelImage& after, int32_t top,
                                 int32_t bottom)
{
    std::vector<int32_t> starts;
    bool inGlyph = false;
    for (int32_t x = 0; x < after.width(); ++x)
    {
        bool changed = false;
        for (int32_t y = top; y < bottom && !changed; ++y)
            changed = before.pixel(x, y) != after.pixel(x, y);
        if (changed && !inGlyph) starts.push_back(x);
        inGlyph = changed;
    }
    return starts;
}

/// The pixels of "AMT" in the high band's first label view: starts of the glyphs' columns.
std::vector<int32_t> amountGlyphStarts(const ZoomedEditor& zoomed, int zoom)
{
    zoomed.plugin->setParameter(kHiType, kFuzz);
    CKQTextDisplay* label = nullptr;
    // The layout's views come first in the frame, in layout order.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(layout::kViews)); ++i)
        if (layout::kViews[i].tag == kAmountLabelTag)
            label = static_cast<CKQTextDisplay*>(zoomed.frame().getView(i));
    const CPixelImage withText = zoomed.render();
    label->setText("");
    const CRect& area = label->getViewSize();
    // The glyphs are a pixel taller than the view and are not clipped to it.
    return glyphStarts(zoomed.render(), withText, zoom * area.top, zoom * (area.bottom + 1));
}

/// Each channel's mean over the 2 x 2 block of device pixels under logical pixel (x + shift, y) at zoom 2,
/// against the same channel of (x, y) at zoom 1: the largest difference.
int blockDifference(const CPixelImage& zoom1, const CPixelImage& zoom2, int32_t x, int32_t y, int32_t shift)
{
    const uint32_t one = zoom1.pixel(x, y);
    int largest = 0;
    for (int channel = 0; channel <= 16; channel += 8)
    {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                sum += static_cast<int>((zoom2.pixel(2 * (x + shift) + dx, 2 * y + dy) >> channel) & 0xffu);
        largest = std::max(largest, std::abs((sum + 2) / 4 - static_cast<int>((one >> channel) & 0xffu)));
    }
    return largest;
}

/// How far the zoom 2 picture halved lies from the zoom 1 picture.
struct Likeness
{
    double meanDifference;
    double fractionBeyondTolerance;
};
/// Edges drawn sharper at twice the size (lettering of the art, thin outlines) differ by more than this
/// in about one pixel of a hundred.
constexpr int kPixelTolerance = 48;

Likeness compareHalved(const CPixelImage& zoom1, const CPixelImage& zoom2, int32_t shift = 0)
{
    int64_t total = 0;
    int beyond = 0;
    const int32_t width = zoom1.width() - shift;
    for (int32_t y = 0; y < zoom1.height(); ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const int difference = blockDifference(zoom1, zoom2, x, y, shift);
            total += difference;
            beyond += difference > kPixelTolerance;
        }
    const double pixels = static_cast<double>(width) * zoom1.height();
    return {static_cast<double>(total) / pixels, beyond / pixels};
}

class ZunEditorZoom : public ::testing::Test
{
protected:
    void SetUp() override { hostRequests.clear(); }

    // Every instance of a test reads and writes the settings file in a folder of its own.
    TemporaryDataHome configHome{"XDG_CONFIG_HOME"};
};
} // namespace

TEST_F(ZunEditorZoom, EveryControlDrawsAtTwiceItsRectangle)
{
    ZoomedEditor one(1), two(2);
    ASSERT_EQ(two.editor->image().width(), 1220);
    ASSERT_EQ(two.editor->image().height(), 670);
    for (const zunLayoutRow& row : layout::kViews)
    {
        if (row.kind == zunViewKind::label) continue;
        SCOPED_TRACE("tag " + std::to_string(row.tag));
        ASSERT_EQ(two.frame().getControl(row.tag)->getViewSize(), row.rect);
        const CRect atOne = areaOfValueChange(one, row.tag);
        const CRect atTwo = areaOfValueChange(two, row.tag);
        ASSERT_FALSE(atOne.isEmpty());
        EXPECT_EQ(atTwo.intersection(doubled(row.rect)), atTwo) << "drawn outside its doubled rectangle";
        // Anti-aliased edges may reach a device pixel further at twice the resolution.
        const CRect expected = doubled(atOne);
        EXPECT_LE(std::abs(atTwo.left - expected.left), 2);
        EXPECT_LE(std::abs(atTwo.top - expected.top), 2);
        EXPECT_LE(std::abs(atTwo.right - expected.right), 2);
        EXPECT_LE(std::abs(atTwo.bottom - expected.bottom), 2);
    }
}

TEST_F(ZunEditorZoom, AmountGlyphsLandAtTwiceTheirPositions)
{
    ZoomedEditor one(1), two(2);
    const std::vector<int32_t> atOne = amountGlyphStarts(one, 1);
    EXPECT_EQ(atOne, (std::vector<int32_t>{303, 309, 317}));
    EXPECT_EQ(amountGlyphStarts(two, 2), (std::vector<int32_t>{606, 618, 634}));
}

TEST_F(ZunEditorZoom, DragOfTwoHundredLogicalPixelsCoversTheFullRange)
{
    ZoomedEditor two(2);
    CControl* knob = two.frame().getControl(kInput);
    knob->setValue(0.0f);
    const CPoint from = centreOf(knob->getViewSize());
    two.frame().onMouseDown(from, kLButton);
    two.frame().onMouseMoved({from.x, from.y - 100}, kLButton);
    EXPECT_NEAR(two.plugin->getParameter(kInput), 0.5f, 0.01f);
    two.frame().onMouseMoved({from.x, from.y - 200}, kLButton);
    two.frame().onMouseUp({from.x, from.y - 200}, kLButton);
    EXPECT_FLOAT_EQ(two.plugin->getParameter(kInput), 1.0f);
}

TEST_F(ZunEditorZoom, TwiceTheSizeHalvedMatchesTheSingleSizePicture)
{
    ZoomedEditor one(1), two(2);
    const Likeness likeness = compareHalved(one.render(), two.render());
    EXPECT_LT(likeness.meanDifference, 3.0);
    EXPECT_LT(likeness.fractionBeyondTolerance, 0.02);
}

TEST_F(ZunEditorZoom, ComparisonFailsForAnotherPicture)
{
    ZoomedEditor one(1), two(2);
    // Everything two pixels to the side, as a layout off by a little would be.
    const Likeness shifted = compareHalved(one.render(), two.render(), 2);
    EXPECT_GT(shifted.fractionBeyondTolerance, 0.02);
    // Other knob positions and engine displays.
    two.plugin->setProgram(5);
    const Likeness otherProgram = compareHalved(one.render(), two.render());
    EXPECT_GT(otherProgram.fractionBeyondTolerance, 0.02);
}

TEST_F(ZunEditorZoom, HostScaleMessageSetsTheSizeBeforeOpen)
{
    Ferrovox plugin(recordingHost);
    constexpr int32_t kPreS = fourCharCode('P', 'r', 'e', 'S');
    constexpr intptr_t kAeCs = fourCharCode('A', 'e', 'C', 's');
    EXPECT_EQ(plugin.dispatcher(effVendorSpecific, kPreS, kAeCs, nullptr, 2.0f), 1);
    ERect* rect = nullptr;
    ASSERT_TRUE(plugin.getEditor()->getRect(&rect));
    EXPECT_EQ(rect->right, 1220);
    EXPECT_EQ(rect->bottom, 670);
    EXPECT_EQ(plugin.dispatcher(effVendorSpecific, kPreS, kAeCs, nullptr, 1.0f), 1);
    EXPECT_EQ(rect->right, 610);
    EXPECT_EQ(rect->bottom, 335);
    // A factor that is no number changes nothing.
    EXPECT_EQ(plugin.dispatcher(effVendorSpecific, kPreS, kAeCs, nullptr, std::nanf("")), 0);
    EXPECT_EQ(rect->right, 610);
    EXPECT_TRUE(sizeRequests().empty()) << "the host asks for the size of a closed editor itself";
}

TEST_F(ZunEditorZoom, HostScaleWhileOpenResizesAtTheNextIdleAndTellsTheHost)
{
    ZoomedEditor editor(1);
    editor.plugin->setParameter(kInput, 0.25f);
    editor.editor->setHostScaleFactor(2.0f);
    EXPECT_EQ(editor.editor->getScale(), 1);
    editor.editor->renderOffscreen();
    EXPECT_EQ(editor.editor->getScale(), 2);
    EXPECT_EQ(editor.editor->image().width(), 1220);
    const std::vector<Request> sizes = sizeRequests();
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].index, 1220);
    EXPECT_EQ(sizes[0].value, 670);
    // The contents were built again, with the current values.
    ASSERT_NE(editor.editor->getFrame(), nullptr);
    EXPECT_FLOAT_EQ(editor.frame().getControl(kInput)->getValue(), 0.25f);
}

TEST_F(ZunEditorZoom, RightClickOnTheLogoChoosesTheZoomForThisAndLaterInstances)
{
    Ferrovox plugin(recordingHost);
    auto& ours = static_cast<zunEditor&>(*plugin.getEditor());
    ASSERT_TRUE(ours.openOffscreen());
    auto& frame = *static_cast<CHighlightFrame*>(ours.getFrame());

    frame.onMouseDown(kLogo, kRButton);
    auto* menu = dynamic_cast<zunZoomMenu*>(frame.getModalView());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(frame.getViewSize().intersection(menu->getViewSize()), menu->getViewSize());
    const CPoint twoTimes = centreOf(menu->entryRect(2));
    frame.onMouseDown(twoTimes, kLButton);
    frame.onMouseUp(twoTimes, kLButton);
    EXPECT_EQ(frame.getModalView(), nullptr);
    ours.renderOffscreen();

    EXPECT_EQ(ours.getZoom(), 2);
    ERect* rect = nullptr;
    ours.getRect(&rect);
    EXPECT_EQ(rect->right, 1220);
    EXPECT_EQ(rect->bottom, 670);
    ASSERT_EQ(sizeRequests().size(), 1u);
    EXPECT_EQ(ours.image().width(), 1220);

    ours.close();
    ASSERT_TRUE(ours.openOffscreen());
    EXPECT_EQ(ours.image().width(), 1220) << "kept over close and open";
    Ferrovox later(recordingHost);
    later.getEditor()->getRect(&rect);
    EXPECT_EQ(rect->right, 1220) << "a new instance starts at the saved zoom";
}

TEST_F(ZunEditorZoom, ZoomMenuLeavesTheLayoutAlone)
{
    ZoomedEditor editor(1);
    CHighlightFrame& frame = editor.frame();
    // A left click on the logo still shows the splash image.
    frame.onMouseDown(kLogo, kLButton);
    ASSERT_NE(frame.getModalView(), nullptr);
    EXPECT_TRUE(frame.getModalView()->isTypeOf("CSplashImageView"));
    frame.onMouseDown({300, 100}, kLButton);
    ASSERT_EQ(frame.getModalView(), nullptr);
    // A right click elsewhere opens nothing.
    frame.onMouseDown({10, 10}, kRButton);
    EXPECT_EQ(frame.getModalView(), nullptr);
    // A click beside the menu closes it and changes nothing.
    frame.onMouseDown(kLogo, kRButton);
    ASSERT_NE(frame.getModalView(), nullptr);
    frame.onMouseDown({100, 100}, kLButton);
    EXPECT_EQ(frame.getModalView(), nullptr);
    editor.editor->renderOffscreen();
    EXPECT_EQ(editor.editor->getScale(), 1);
    EXPECT_TRUE(hostRequests.empty());
}

TEST_F(ZunEditorZoom, WhileTheHostSetsTheZoomTheMenuChoosesNothing)
{
    ZoomedEditor editor(2);
    CHighlightFrame& frame = editor.frame();
    frame.onMouseDown(kLogo, kRButton);
    auto* menu = dynamic_cast<zunZoomMenu*>(frame.getModalView());
    ASSERT_NE(menu, nullptr);
    frame.onMouseDown(centreOf(menu->entryRect(1)), kLButton);
    editor.editor->renderOffscreen();
    EXPECT_EQ(editor.editor->getScale(), 2);
    EXPECT_FALSE(std::filesystem::exists(configHome.root / "Velkaro" / "Ferrovox.conf"));
}

/*
 * Draws rectangles, ellipses and pie wedges into an offscreen image and reads single pixels back
 * to see where the colour landed. A test makes its own canvas, sets the context's state
 * (antialiasing, colour, line width, clip) and then draws, since the drawing calls take their
 * settings from that state. The stroke cases repeat with and without antialiasing at scales 1 and
 * 2, where drawing coordinates stay logical but canvas.at reads device pixels. The wedge cases
 * probe a ring of points and leave a gap at both edges of the sweep.
 */
#include "OffscreenCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace
{

struct StrokeCase
{
    bool antialias;
    int32_t scale;
};

class CDrawContextStroke : public ::testing::TestWithParam<StrokeCase>
{
};

// Every device pixel of the image against the logical rectangles: inside `on` (and not inside `hole`)
// the pixel must be `colour`, elsewhere untouched white.
void expectPixels(OffscreenCanvas& canvas, int32_t scale, const CRect& on, const CRect& hole, CColor colour)
{
    // The loops run over device pixels, and the integer division below maps them back: at scale 2,
    // columns 6 and 7 both give logical column 3. ASSERT_EQ leaves this helper at the first
    // mismatch, so a wrong image reports one pixel instead of hundreds.
    for (int32_t y = 0; y < canvas.image.height(); ++y)
        for (int32_t x = 0; x < canvas.image.width(); ++x)
        {
            const CPoint logical{x / scale, y / scale};
            const bool lit = on.pointInside(logical) && !hole.pointInside(logical);
            ASSERT_EQ(canvas.at(x, y), lit ? colour : kWhite) << "device pixel " << x << ", " << y;
        }
}

TEST_P(CDrawContextStroke, OnePixelRectangleStrokeLandsOnTheOutermostPixels)
{
    const auto [antialias, scale] = GetParam();
    OffscreenCanvas canvas(20, 16, kWhite, scale);
    canvas.context->setAntialias(antialias);
    canvas.context->setFrameColor(kRed);
    // A control at (3, 2) of 10 x 8 pixels outlined as the highlight does: width - 1, height - 1.
    canvas.context->drawRect(CRect(3, 2, 3 + 10 - 1, 2 + 8 - 1));
    // Right and bottom are exclusive in these rectangles: 3..13 covers columns 3 to 12, and the
    // hole 4..12 takes out columns 4 to 11, which leaves a ring one pixel wide.
    if (scale == 1)
        expectPixels(canvas, scale, CRect(3, 2, 13, 10), CRect(4, 3, 12, 9), kRed);
    else
    {
        // A 1-pixel line at scale 2 is 2 device pixels wide, centred on the doubled pixel centres.
        EXPECT_EQ(canvas.at(6, 4), kRed);
        EXPECT_EQ(canvas.at(7, 5), kRed);
        EXPECT_EQ(canvas.at(8, 6), kWhite);
        EXPECT_EQ(canvas.at(5, 4), kWhite);
        // The far corner is logical (12, 9), which covers device columns 24 to 25 and rows 18 to
        // 19.
        EXPECT_EQ(canvas.at(25, 19), kRed);
        EXPECT_EQ(canvas.at(26, 20), kWhite);
    }
}

TEST_P(CDrawContextStroke, FilledRectangleCoversExactlyItsPixels)
{
    const auto [antialias, scale] = GetParam();
    OffscreenCanvas canvas(20, 16, kWhite, scale);
    canvas.context->setAntialias(antialias);
    canvas.context->setFillColor(kBlue);
    canvas.context->fillRect(CRect(4, 5, 11, 9));
    expectPixels(canvas, scale, CRect(4, 5, 11, 9), CRect(), kBlue);
}

INSTANTIATE_TEST_SUITE_P(AntialiasAndScale, CDrawContextStroke,
                         ::testing::Values(StrokeCase{false, 1}, StrokeCase{true, 1}, StrokeCase{false, 2},
                                           StrokeCase{true, 2}),
                         [](const auto& info)
                         {
                             // Gives names such as antialiasedAtScale2. GoogleTest needs them to
                             // be unique within the suite and made of letters, digits and
                             // underscores.
                             return std::string(info.param.antialias ? "antialiased" : "aliased") +
                                    "AtScale" + std::to_string(info.param.scale);
                         });

TEST(CDrawContext, WideStrokeIsCentredOnTheEdgePixels)
{
    OffscreenCanvas canvas(20, 20);
    canvas.context->setFrameColor(kBlack);
    canvas.context->setLineWidth(3);
    // Row 9, probed below, lies between the top edge's rows 4 to 6 and the bottom edge's rows 13
    // to 15, so it crosses only the left and right edges.
    canvas.context->drawRect(CRect(5, 5, 14, 14));
    // Columns 4..6 and 13..15 carry the left and right edges; 7..12 stay clear inside.
    for (int32_t x : {4, 5, 6, 13, 14, 15})
        EXPECT_EQ(canvas.at(x, 9), kBlack) << x;
    for (int32_t x : {3, 7, 12, 16})
        EXPECT_EQ(canvas.at(x, 9), kWhite) << x;
}

TEST(CDrawContext, LineWidthBelowOneIsOne)
{
    OffscreenCanvas canvas(4, 4);
    canvas.context->setLineWidth(0);
    EXPECT_EQ(canvas.context->getLineWidth(), 1);
}

TEST(CDrawContext, EllipseStrokeTouchesTheEdgePixelsAndLeavesTheCentre)
{
    // The stroked edges run along columns and rows 1 and 27, so the middle is (1 + 27) / 2 = 14,
    // and row 0 must stay clear.
    OffscreenCanvas canvas(30, 30);
    canvas.context->setFrameColor(kRed);
    // A 27-pixel knob stroked as the vector knob does: corner (left, top), width - 1, height - 1.
    canvas.context->drawEllipse(CRect(1, 1, 1 + 27 - 1, 1 + 27 - 1));
    EXPECT_EQ(canvas.at(14, 1), kRed);  // top
    EXPECT_EQ(canvas.at(14, 27), kRed); // bottom
    EXPECT_EQ(canvas.at(1, 14), kRed);  // left
    EXPECT_EQ(canvas.at(27, 14), kRed); // right
    EXPECT_EQ(canvas.at(14, 14), kWhite);
    EXPECT_EQ(canvas.at(14, 0), kWhite);
    EXPECT_EQ(canvas.at(2, 2), kWhite); // outside the curve at the corner
}

struct WedgeCase
{
    const char* name;
    float startDegrees;
    float sweepDegrees;
};

class CDrawContextWedge : public ::testing::TestWithParam<WedgeCase>
{
};

// Whether angle lies in lo..lo+span (degrees, any number of turns apart).
bool angleInArc(double angle, double lo, double span)
{
    // fmod keeps the sign of its first argument, so a turn is added and fmod taken again to reach
    // 0 up to 360. Angle 0 from lo 303 gives -303, then 57, which lies within a span of 114.
    const double offset = std::fmod(std::fmod(angle - lo, 360.0) + 360.0, 360.0);
    return offset <= span;
}

TEST_P(CDrawContextWedge, FillsExactlyTheAnglesOfTheSweep)
{
    const WedgeCase wedge = GetParam();
    OffscreenCanvas canvas(101, 101);
    canvas.context->setAntialias(true);
    canvas.context->setFillColor(kRed);
    canvas.context->fillPie(CRect(0, 0, 100, 100), wedge.startDegrees, wedge.sweepDegrees);
    // Angles clockwise from +x with y down, so 90 is straight down.
    const double lo = std::min(wedge.startDegrees, wedge.startDegrees + wedge.sweepDegrees);
    // A negative sweep runs back from its start: start 90 with sweep -90 gives lo 0 and span 90,
    // the same wedge as start 0 with sweep 90.
    const double span = std::abs(wedge.sweepDegrees);
    // Probe a ring at 80 % of the radius every 3 degrees, skipping 3 degrees at each wedge edge.
    for (int32_t angle = 0; angle < 360; angle += 3)
    {
        const double radians = angle * std::numbers::pi / 180.0;
        // floor picks the pixel that contains the point: 132 degrees gives about (23.2, 79.7) and
        // so pixel (23, 79).
        const auto x = static_cast<int32_t>(std::floor(50.0 + 40.0 * std::cos(radians)));
        const auto y = static_cast<int32_t>(std::floor(50.0 + 40.0 * std::sin(radians)));
        // Shrinking the wedge by 3 degrees at each end leaves the 6-degree sweep from 129 a span
        // of 0, so 132 is its one inside probe. Growing it by 3 gives 126 to 138 for the outside
        // test. Angles that are neither, such as 129, are not checked, as an edge pixel may be
        // partly covered.
        const bool inside = angleInArc(angle, lo + 3.0, span - 6.0);
        const bool outside = !angleInArc(angle, lo - 3.0, span + 6.0);
        if (inside)
        {
            EXPECT_EQ(canvas.at(x, y), kRed) << wedge.name << " at " << angle << " degrees";
        }
        if (outside)
        {
            EXPECT_EQ(canvas.at(x, y), kWhite) << wedge.name << " at " << angle << " degrees";
        }
    }
    // Nothing outside the ellipse.
    EXPECT_EQ(canvas.at(2, 2), kWhite);
    EXPECT_EQ(canvas.at(98, 98), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Angles, CDrawContextWedge,
                         ::testing::Values(WedgeCase{"lowerRightQuadrant", 0.0f, 90.0f},
                                           WedgeCase{"upperRightQuadrant", -90.0f, 90.0f},
                                           WedgeCase{"counterClockwise", 90.0f, -90.0f},
                                           WedgeCase{"knobAtZero", 129.0f, 6.0f},
                                           WedgeCase{"knobAtHalf", 129.0f, 141.0f},
                                           WedgeCase{"knobAtOne", 129.0f, 276.0f},
                                           WedgeCase{"wrapsPastFullTurn", 300.0f, 120.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(CDrawContext, KnobWedgeAtZeroIsASliverJustLeftOfStraightDown)
{
    OffscreenCanvas canvas(101, 101);
    // The probes sit at radius 40 from the centre (50, 50). The last one, (77, 20), mirrors (23,
    // 79) through the centre and would be lit if the angles were turned by 180 degrees.
    canvas.context->setFillColor(kRed);
    canvas.context->fillPie(CRect(0, 0, 100, 100), 129.0f, 6.0f);
    // 132 degrees at radius 40: left of and below the centre.
    EXPECT_EQ(canvas.at(23, 79), kRed);
    // Straight down (90) and the opposite side stay clear.
    EXPECT_EQ(canvas.at(50, 90), kWhite);
    EXPECT_EQ(canvas.at(77, 20), kWhite);
}

TEST(CDrawContext, ZeroSweepDrawsNothing)
{
    OffscreenCanvas canvas(20, 20);
    canvas.context->setFillColor(kRed);
    // A start angle of 45 with no sweep must give neither a full ellipse nor a thin line from the
    // centre, so the whole image is scanned.
    canvas.context->fillPie(CRect(0, 0, 20, 20), 45.0f, 0.0f);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(canvas.at(x, y), kWhite);
}

TEST(CDrawContext, ClipLimitsDrawingUntilReset)
{
    OffscreenCanvas canvas(20, 20);
    canvas.context->setFillColor(kBlue);
    canvas.context->setClipRect(CRect(5, 5, 10, 10));
    // The fill covers the whole canvas, but only columns and rows 5 to 9 may change; the clip's
    // right and bottom are exclusive.
    canvas.context->fillRect(CRect(0, 0, 20, 20));
    EXPECT_EQ(canvas.at(5, 5), kBlue);
    EXPECT_EQ(canvas.at(9, 9), kBlue);
    EXPECT_EQ(canvas.at(10, 10), kWhite);
    EXPECT_EQ(canvas.at(4, 5), kWhite);
    canvas.context->resetClipRect();
    // This pixel lies outside the former clip, so blue here shows that the reset took effect.
    canvas.context->fillRect(CRect(15, 15, 16, 16));
    EXPECT_EQ(canvas.at(15, 15), kBlue);
}

TEST(CDrawContext, FillColourAlphaBlendsOverWhatIsBeneath)
{
    OffscreenCanvas canvas(4, 4);
    canvas.context->setFillColor({255, 0, 0, 90});
    canvas.context->fillRect(CRect(0, 0, 4, 4));
    const CColor c = canvas.at(1, 1);
    EXPECT_EQ(c.red, 255);
    // Over white, green and blue become 255 * (255 - 90) / 255 = 165, with 1 allowed for rounding.
    // Red is 255 in both colours and alpha stays 255 because the canvas beneath is opaque.
    EXPECT_NEAR(c.green, 255 - 90, 1);
    EXPECT_NEAR(c.blue, 255 - 90, 1);
    EXPECT_EQ(c.alpha, 255);
}

} // namespace

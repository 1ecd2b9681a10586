/*
 * Draws knobs and two-state buttons on an offscreen canvas and tells from the pixel colour which
 * frame of the strip was shown. The made strips give frame k the grey level k, so the colour read
 * back is the frame number. Controls and bitmaps are reference counted: each test forgets the
 * strip once the control has it, and the control at the end.
 */
#include "OffscreenCanvas.h"

#include "controls/CAnimKnob.h"
#include "controls/CMovieButton.h"

#include <gtest/gtest.h>

namespace
{

// A strip of `frames` frames of 5 x 4 pixels, frame k filled with the grey level k.
CBitmap* makeStrip(int32_t frames, int32_t frameHeight = 4)
{
    // The caller owns the one reference of the returned bitmap and must forget it.
    auto image = std::make_shared<CPixelImage>(5, frames * frameHeight);
    for (int32_t y = 0; y < image->height(); ++y)
        for (int32_t x = 0; x < image->width(); ++x)
        {
            // Integer division turns rows into frames: with height 4, row 9 is in frame 2. Levels
            // stay distinct up to 256 frames.
            const auto level = static_cast<uint8_t>(y / frameHeight);
            image->setPixel(x, y, CPixelImage::premultiplied({level, level, level, 255}));
        }
    return new CBitmap(image);
}

// A knob value and the frame it must select from a strip of 33.
struct FrameCase
{
    float value;
    int32_t frame;
};

class CAnimKnobFrame : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(CAnimKnobFrame, ShowsFrameFloorOf32TimesTheValue)
{
    // 33 frames: 32 equal steps and one more that only the full value 1 reaches.
    CBitmap* strip = makeStrip(33);
    auto* knob = new CAnimKnob(CRect(10, 10, 15, 14), nullptr, 0, strip);
    // Drops the test's reference; the knob's own keeps the strip alive for the drawing below.
    strip->forget();
    EXPECT_EQ(knob->getFrameHeight(), 4);
    knob->setValue(GetParam().value);
    EXPECT_EQ(knob->frameForValue(), GetParam().frame);

    OffscreenCanvas canvas(20, 20);
    knob->draw(*canvas.context);
    const auto level = static_cast<uint8_t>(GetParam().frame);
    EXPECT_EQ(canvas.at(10, 10), (CColor{level, level, level, 255}));
    // The last pixel inside: right and bottom edges are exclusive, so x 15 and y 14 must stay
    // white.
    EXPECT_EQ(canvas.at(14, 13), (CColor{level, level, level, 255}));
    EXPECT_EQ(canvas.at(15, 10), kWhite);
    EXPECT_EQ(canvas.at(10, 14), kWhite);
    // Drawing clears the dirty mark, or the knob would be redrawn for nothing.
    EXPECT_FALSE(knob->isDirty());
    knob->forget();
}

// 0.03125 is exactly 1/32 and gives frame 1, while 0.03 * 32 = 0.96 and 0.999 * 32 = 31.968 are
// cut down to 0 and 31, not rounded.
INSTANTIATE_TEST_SUITE_P(Values, CAnimKnobFrame,
                         ::testing::Values(FrameCase{0.0f, 0}, FrameCase{0.03125f, 1}, FrameCase{0.03f, 0},
                                           FrameCase{0.5f, 16}, FrameCase{0.999f, 31}, FrameCase{1.0f, 32}));

TEST(CAnimKnob, FrameHeightComesFromTheSkinStrip)
{
    auto* strip = new CBitmap(10001);
    auto* knob = new CAnimKnob(CRect(25, 106, 80, 161), nullptr, 0, strip);
    strip->forget();
    EXPECT_EQ(knob->getFrameHeight(), 55);
    knob->setValue(1.0f);
    EXPECT_EQ(knob->frameForValue(), 32);
    knob->forget();
}

TEST(CAnimKnob, WithoutBitmapDrawsNothing)
{
    auto* knob = new CAnimKnob(CRect(0, 0, 5, 5), nullptr, 0, nullptr);
    OffscreenCanvas canvas(5, 5);
    // With a 33-frame strip this value would select frame 22; without a bitmap the frame is 0.
    knob->setValue(0.7f);
    knob->draw(*canvas.context);
    EXPECT_EQ(canvas.at(2, 2), kWhite);
    EXPECT_EQ(knob->frameForValue(), 0);
    knob->forget();
}

TEST(CMovieButton, ShowsTheOnFrameOnlyAtTheMaximum)
{
    CBitmap* strip = makeStrip(2);
    auto* button = new CMovieButton(CRect(0, 0, 5, 4), nullptr, 5, strip);
    strip->forget();
    EXPECT_EQ(button->getFrameHeight(), 4);
    OffscreenCanvas canvas(5, 4);
    // Off, on and off again on one canvas, so each draw must also cover the frame before it. 0.99
    // does not count as on.
    for (const auto& [value, level] : {std::pair{0.99f, 0}, std::pair{1.0f, 1}, std::pair{0.0f, 0}})
    {
        button->setValue(value);
        button->draw(*canvas.context);
        const auto l = static_cast<uint8_t>(level);
        EXPECT_EQ(canvas.at(2, 2), (CColor{l, l, l, 255})) << value;
        // The state is the value as set: 0.99 is not snapped to 0 though the off frame shows.
        EXPECT_EQ(button->getButtonState(), value);
    }
    button->forget();
}

} // namespace

/*
 * Tests the level meter, a bar that grows from the bottom of its rectangle in a colour chosen by
 * the active state. The row where the bar begins comes from a static function, which is checked on
 * its own and then against the drawn pixels. The other tests cover values out of range or not a
 * number, the dirty flag, and copying. Meters come from one helper, and the test that made one
 * releases it with forget.
 */
#include "controls/CKQVMeter.h"

#include "ControlHarness.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
const CRect meterRect(218, 58, 225, 89); // the high band's meter, 7 x 31
// The four colours all differ, so a mix-up of states, or of frame and fill, shows in a comparison.
constexpr CColor activeFill{255, 0, 0, 90};
constexpr CColor inactiveFill{0, 0, 255, 200};
constexpr CColor activeFrame{1, 2, 3, 4};
constexpr CColor inactiveFrame{5, 6, 7, 8};

CKQVMeter* makeMeter()
{
    return new CKQVMeter(meterRect, 36, activeFrame, activeFill, inactiveFrame, inactiveFill);
}

struct FillCase
{
    const char* name;
    float value;
    int32_t top; ///< first filled row; 89 when nothing is filled
};

class CKQVMeterFill : public ::testing::TestWithParam<FillCase>
{
};

// The bar fills rows top..88 of columns 218..224, in the state's fill colour, and nothing else.
TEST_P(CKQVMeterFill, FillsFromTheTruncatedTopToTheBottomInBothStates)
{
    const FillCase c = GetParam();
    // The unlimited value goes in here, so the function has to do its own limiting. For 0.5 the
    // top is 89 - 31 * 0.5 = 73.5, cut to 73, which leaves 89 - 73 = 16 filled rows.
    EXPECT_EQ(CKQVMeter::fillTop(meterRect, c.value, 0.0f, 1.0f), c.top);
    for (bool active : {true, false})
    {
        CKQVMeter* meter = makeMeter();
        meter->setValue(c.value);
        meter->setActive(active);
        ControlCanvas canvas(240, 100);
        meter->draw(*canvas.context);
        EXPECT_FALSE(meter->isDirty());
        const CColor fill = active ? activeFill : inactiveFill;
        int32_t filledRows = 0;
        // The scan reaches past the meter on all four sides, so ink outside the rectangle is
        // noticed as well.
        for (int32_t y = 50; y < 100; ++y)
        {
            const bool rowFilled = y >= c.top && y < meterRect.bottom;
            filledRows += rowFilled ? 1 : 0;
            for (int32_t x = 210; x < 232; ++x)
            {
                const bool inside = rowFilled && x >= meterRect.left && x < meterRect.right;
                const CColor pixel = canvas.at(x, y);
                if (inside)
                    ASSERT_EQ(pixel, fill) << x << "," << y;
                else
                    ASSERT_EQ(pixel.alpha, 0) << x << "," << y;
            }
        }
        // Shows that the scan met the whole bar: had its range missed some rows, the pixel checks
        // would have passed without looking at them.
        EXPECT_EQ(filledRows, meterRect.bottom - c.top);
        meter->forget();
    }
}

INSTANTIATE_TEST_SUITE_P(Values, CKQVMeterFill,
                         ::testing::Values(FillCase{"HalfFillsSixteenRowsFrom73", 0.5f, 73},
                                           FillCase{"ZeroFillsNothing", 0.0f, 89},
                                           FillCase{"OneFillsAll31", 1.0f, 58},
                                           FillCase{"TenthTruncatesDown", 0.1f, 85}, // 89 - 3.1
                                           FillCase{"HostAboveOneIsFull", 7.0f, 58}, // limited on set
                                           FillCase{"HostBelowZeroIsEmpty", -2.0f, 89}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CKQVMeter, FillTopLimitsValuesItIsGivenDirectly)
{
    EXPECT_EQ(CKQVMeter::fillTop(meterRect, 3.0f, 0.0f, 1.0f), 58);
    EXPECT_EQ(CKQVMeter::fillTop(meterRect, -1.0f, 0.0f, 1.0f), 89);
    // A NaN compares false with both limits, so it needs an answer of its own, which is the empty
    // bar.
    EXPECT_EQ(CKQVMeter::fillTop(meterRect, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f), 89);
}

TEST(CKQVMeter, NotANumberFromTheHostKeepsTheLastValue)
{
    CKQVMeter* meter = makeMeter();
    meter->setValue(0.5f);
    // setValue drops the NaN and the meter stays at 0.5, whereas fillTop, given one directly,
    // reports an empty bar.
    meter->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(meter->getValue(), 0.5f);
    meter->forget();
}

TEST(CKQVMeter, SetActiveSwapsBothPairsAndMarksDirtyOnlyOnAChange)
{
    CKQVMeter* meter = makeMeter();
    EXPECT_TRUE(meter->isActive());
    meter->setDirty(false);
    // A new meter is active, so this is no change.
    meter->setActive(true);
    EXPECT_FALSE(meter->isDirty());
    meter->setActive(false);
    EXPECT_TRUE(meter->isDirty());
    EXPECT_EQ(meter->getFrameColour(), inactiveFrame);
    EXPECT_EQ(meter->getFillColour(), inactiveFill);
    meter->setActive(true);
    EXPECT_EQ(meter->getFrameColour(), activeFrame);
    EXPECT_EQ(meter->getFillColour(), activeFill);
    meter->forget();
}

TEST(CKQVMeter, HasNoListenerTakesNoPressAndCopiesItsState)
{
    CKQVMeter* meter = makeMeter();
    EXPECT_EQ(meter->getListener(), nullptr);
    // The point lies inside the meter's rectangle, so the press is refused by the meter itself and
    // not because it missed.
    EXPECT_EQ(meter->onMouseDown({220, 70}, kLButton), CMouseResult::notHandled);
    meter->setActive(false);
    CView* copy = meter->newCopy();
    auto* copied = dynamic_cast<CKQVMeter*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->isActive());
    EXPECT_EQ(copied->getFillColour(), inactiveFill);
    EXPECT_TRUE(copied->isTypeOf("CKQVMeter"));
    EXPECT_TRUE(copied->isTypeOf("CControl"));
    EXPECT_FALSE(copied->isTypeOf("CKnob"));
    copy->forget();
    meter->forget();
}
} // namespace

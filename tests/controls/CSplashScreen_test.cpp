/*
 * Checks an overlay image that a left click on a trigger area shows and a left click on the image
 * hides. While it is shown, clicks outside the image reach nothing else. A recording view under
 * the image gives the evidence: its blue pixels and its log tell what is visible and which clicks
 * get through.
 */
#include "OffscreenCanvas.h"
#include "RecordingView.h"

#include "controls/CFrame.h"
#include "controls/CSplashScreen.h"

#include <gtest/gtest.h>

namespace
{

// The editor's geometry: trigger 419, 299, 609, 334; image shown at 206, 40, 410, 296.
class CSplashScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new CFrame(CRect(0, 0, 610, 335));
        // Larger than the image on each side, which leaves a blue margin to test pixels and clicks
        // just outside the image.
        beneath = new RecordingView(CRect(200, 30, 420, 300), kBlue, log, "beneath");
        frame->addView(beneath);
        // Same size as the area it is shown in: 410 - 206 = 204 and 296 - 40 = 256.
        auto image = std::make_shared<CPixelImage>(204, 256);
        image->fill(kRed);
        auto* bitmap = new CBitmap(image);
        splash =
            new CSplashScreen(CRect(419, 299, 609, 334), &listener, 39, bitmap, CRect(206, 40, 410, 296));
        bitmap->forget();
        frame->addView(splash);
    }
    void TearDown() override
    {
        // Null when a test has closed the frame itself; another forget would release it twice.
        if (frame) frame->forget();
    }

    ViewLog log;
    RecordingListener listener;
    CFrame* frame = nullptr;
    RecordingView* beneath = nullptr;
    CSplashScreen* splash = nullptr;
};

TEST_F(CSplashScreenTest, ClickOnTheTriggerShowsTheImageAndReportsIt)
{
    OffscreenCanvas canvas(610, 335);
    frame->draw(*canvas.context);
    EXPECT_EQ(canvas.at(300, 100), kBlue);

    frame->onMouseDown({500, 310}, kLButton);
    EXPECT_TRUE(splash->isShown());
    EXPECT_EQ(splash->getValue(), 1.0f);
    EXPECT_EQ(listener.changed, (std::vector<CControl*>{splash}));
    // Showing the image dirties its own area, not the trigger's.
    EXPECT_EQ(frame->redrawDirty(*canvas.context), (std::vector<CRect>{CRect(206, 40, 410, 296)}));
    EXPECT_EQ(canvas.at(300, 100), kRed);
    EXPECT_EQ(canvas.at(203, 100), kBlue);
}

TEST_F(CSplashScreenTest, WhileShownOnlyTheImageTakesClicksAndAClickOnItHidesIt)
{
    frame->onMouseDown({500, 310}, kLButton);
    frame->onMouseDown({202, 35}, kLButton); // on the view beneath, outside the image
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(splash->isShown());
    frame->onMouseDown({300, 100}, kRButton);
    EXPECT_TRUE(splash->isShown());

    frame->onMouseDown({300, 100}, kLButton);
    EXPECT_FALSE(splash->isShown());
    EXPECT_EQ(splash->getValue(), 0.0f);
    // Still the one report from the trigger click; hiding adds none.
    EXPECT_EQ(listener.changed.size(), 1u);
    OffscreenCanvas canvas(610, 335);
    frame->draw(*canvas.context);
    EXPECT_EQ(canvas.at(300, 100), kBlue);
    frame->onMouseDown({300, 100}, kLButton);
    EXPECT_EQ(log.events, (std::vector<std::string>{"beneath down 300,100"}));
}

TEST_F(CSplashScreenTest, ClosingTheFrameWhileShownReleasesEverything)
{
    frame->onMouseDown({500, 310}, kLButton);
    frame->forget();
    frame = nullptr;
    EXPECT_EQ(log.destroyed, 1);
}

TEST_F(CSplashScreenTest, RemovingTheSplashWhileShownHidesIt)
{
    frame->onMouseDown({500, 310}, kLButton);
    // The fixture holds no reference of its own, so splash must not be used after this.
    frame->removeView(splash);
    EXPECT_EQ(frame->getModalView(), nullptr);
    frame->onMouseDown({300, 100}, kLButton);
    EXPECT_EQ(log.events, (std::vector<std::string>{"beneath down 300,100"}));
}

} // namespace

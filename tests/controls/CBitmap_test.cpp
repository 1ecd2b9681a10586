/*
 * Checks bitmaps from their source, a resource number or an image built in memory, to the pixels
 * they leave on a white offscreen canvas. Resources go through a process-wide cache, so identity
 * is tested on the cached images and not on the bitmaps wrapping them. The drawing tests cover
 * source offsets, transparency, opacity and a canvas with two device pixels per unit, where canvas
 * positions are device pixels.
 */
#include "OffscreenCanvas.h"

#include "controls/CBitmap.h"
#include "controls/CBitmapCache.h"

#include <gtest/gtest.h>

namespace
{

// 4 x 4: the top half opaque red, the bottom half opaque blue, the right column transparent.
std::shared_ptr<CPixelImage> makeImage()
{
    auto image = std::make_shared<CPixelImage>(4, 4);
    // Red and blue tell the source rows apart; the column at x 3, of value 0, shows whether
    // transparent pixels leave the background.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            image->setPixel(x, y, x == 3 ? 0u : CPixelImage::premultiplied(y < 2 ? kRed : kBlue));
    return image;
}

TEST(CBitmap, FromAResourceHasItsSize)
{
    auto* bitmap = new CBitmap(10000);
    EXPECT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 610);
    EXPECT_EQ(bitmap->getHeight(), 335);
    bitmap->forget();
}

TEST(CBitmap, MissingResourceGivesAnEmptyBitmapThatDrawsNothing)
{
    // No image has this number: the object is still usable, with size 0, and both ways of drawing
    // must leave the canvas alone.
    auto* bitmap = new CBitmap(12345);
    EXPECT_FALSE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 0);
    EXPECT_EQ(bitmap->getHeight(), 0);
    OffscreenCanvas canvas(4, 4);
    bitmap->draw(*canvas.context, CRect(0, 0, 4, 4));
    bitmap->drawAlphaBlend(*canvas.context, CRect(0, 0, 4, 4), {}, 200);
    EXPECT_EQ(canvas.at(1, 1), kWhite);
    bitmap->forget();
}

TEST(CBitmap, EachResourceIsDecodedOncePerProcess)
{
    auto* first = new CBitmap(10011);
    auto* second = new CBitmap(10011);
    // Compares the pointers, not the pixels. Two failed lookups would be equal as well, hence the
    // null check that follows.
    EXPECT_EQ(CBitmapCache::image("PNG", 10011), CBitmapCache::image("PNG", 10011));
    EXPECT_NE(CBitmapCache::image("PNG", 10011), nullptr);
    EXPECT_EQ(first->getHeight(), second->getHeight());
    first->forget();
    second->forget();
}

TEST(CBitmap, PartialDrawTakesTheSourceOffsetAndKeepsTransparentPixels)
{
    auto* bitmap = new CBitmap(makeImage());
    OffscreenCanvas canvas(8, 8);
    // The offset is the source pixel that lands on the destination's top left: canvas (4, 3) shows
    // image (2, 3).
    bitmap->draw(*canvas.context, CRect(2, 2, 6, 4), {0, 2}); // the blue half
    EXPECT_EQ(canvas.at(2, 2), kBlue);
    EXPECT_EQ(canvas.at(4, 3), kBlue);
    EXPECT_EQ(canvas.at(5, 2), kWhite); // transparent column
    EXPECT_EQ(canvas.at(2, 4), kWhite); // below the destination
    EXPECT_EQ(canvas.at(1, 2), kWhite);
    // Without an offset the drawing starts at the image's row 0, so the two destination rows are
    // red.
    bitmap->drawTransparent(*canvas.context, CRect(0, 5, 4, 7));
    EXPECT_EQ(canvas.at(0, 5), kRed);
    EXPECT_EQ(canvas.at(3, 5), kWhite);
    bitmap->forget();
}

class CBitmapAlphaBlend : public ::testing::TestWithParam<uint8_t>
{
};

// Opaque red over white keeps red at 255, while green and blue fall to 255 - alpha: alpha 80
// leaves 175. The tolerance of 1 is for rounding.
TEST_P(CBitmapAlphaBlend, ScalesTheImagesOpacity)
{
    const uint8_t alpha = GetParam();
    auto* bitmap = new CBitmap(makeImage());
    OffscreenCanvas canvas(4, 4);
    bitmap->drawAlphaBlend(*canvas.context, CRect(0, 0, 4, 4), {}, alpha);
    const CColor c = canvas.at(0, 0);
    EXPECT_EQ(c.red, 255);
    EXPECT_NEAR(c.green, 255 - alpha, 1);
    EXPECT_NEAR(c.blue, 255 - alpha, 1);
    // The transparent column stays white at whatever alpha.
    EXPECT_EQ(canvas.at(3, 0), kWhite);
    bitmap->forget();
}

// Both ends are included: 0 leaves the canvas white, 255 gives the image's full red.
INSTANTIATE_TEST_SUITE_P(Alphas, CBitmapAlphaBlend,
                         ::testing::Values(uint8_t{0}, uint8_t{80}, uint8_t{175}, uint8_t{255}));

TEST(CBitmap, OneTimesImageAtScaleTwoIsDoubledNearestNeighbour)
{
    auto* bitmap = new CBitmap(makeImage());
    OffscreenCanvas canvas(4, 4, kWhite, 2);
    bitmap->draw(*canvas.context, CRect(0, 0, 4, 4));
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
        {
            // Each image pixel covers 2 x 2 device pixels with no blending at the edges: device
            // (5, 3) is image (2, 1), red.
            const CColor expected = x / 2 == 3 ? kWhite : (y / 2 < 2 ? kRed : kBlue);
            ASSERT_EQ(canvas.at(x, y), expected) << x << ", " << y;
        }
    bitmap->forget();
}

TEST(CBitmap, ResourceAtScaleTwoDrawsItsTwoTimesVariant)
{
    auto* bitmap = new CBitmap(10012);
    // The larger variant has the same number under another resource type.
    const auto image2x = CBitmapCache::image("PNG@2x", 10012);
    // Stops the test here, as the image is dereferenced below.
    ASSERT_NE(image2x, nullptr);
    OffscreenCanvas canvas(30, 30, kWhite, 2);
    // The offset is in unscaled units, so 30 means row 60 of the larger image: device (17, 33)
    // shows its (17, 93).
    bitmap->draw(*canvas.context, CRect(0, 0, 30, 30), {0, 30});
    // Device pixels come one for one from the 2 x image, from its row 60 on.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{17, 33}, std::pair{59, 59}})
        EXPECT_EQ(canvas.at(x, y), image2x->colourAt(x, y + 60)) << x << ", " << y;
    bitmap->forget();
}

} // namespace

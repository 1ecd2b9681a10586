/*
 * Converts between plain colours and the premultiplied pixels the image stores, rounding both
 * ways.
 */
#include "controls/CPixelImage.h"

#include <algorithm>

// Negative sizes become 0. The pixel count is built from the two members, so they must stay
// declared before pixels.
CPixelImage::CPixelImage(int32_t widthPixels, int32_t heightPixels)
    : imageWidth(std::max(widthPixels, 0)), imageHeight(std::max(heightPixels, 0)),
      pixels(static_cast<size_t>(imageWidth) * imageHeight, 0u)
{
}

CColor CPixelImage::colourAt(int32_t x, int32_t y) const
{
    const uint32_t p = pixel(x, y);
    const uint32_t a = p >> 24;
    if (a == 0) return {0, 0, 0, 0};
    // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. The limit
    // catches a channel larger than its alpha.
    auto unmultiply = [a](uint32_t c)
    { return static_cast<uint8_t>(std::min(255u, (c * 255u + a / 2) / a)); };
    return {unmultiply((p >> 16) & 0xff), unmultiply((p >> 8) & 0xff), unmultiply(p & 0xff),
            static_cast<uint8_t>(a)};
}

void CPixelImage::fill(CColor colour)
{
    std::fill(pixels.begin(), pixels.end(), premultiplied(colour));
}

uint32_t CPixelImage::premultiplied(CColor colour)
{
    const uint32_t a = colour.alpha;
    auto multiply = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (multiply(colour.red) << 16) | (multiply(colour.green) << 8) | multiply(colour.blue);
}

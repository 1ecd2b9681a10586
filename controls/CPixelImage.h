#pragma once
// An image in device pixels: 32-bit premultiplied ARGB, one uint32_t a pixel (alpha in the top byte,
// then red, green, blue), rows packed without padding. Decoded bitmaps and the off-screen surface a
// frame draws into both use it; a window copies rectangles of it to the screen.

#include "controls/CColor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPixelImage
{
public:
    CPixelImage() = default;
    // An image of the size, every pixel transparent black.
    CPixelImage(int32_t widthPixels, int32_t heightPixels);

    int32_t width() const { return imageWidth; }
    int32_t height() const { return imageHeight; }
    bool isEmpty() const { return imageWidth <= 0 || imageHeight <= 0; }
    // Bytes from one row to the next.
    int32_t stride() const { return imageWidth * 4; }

    uint32_t* data() { return pixels.data(); }
    const uint32_t* data() const { return pixels.data(); }
    uint32_t pixel(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * imageWidth + x]; }
    void setPixel(int32_t x, int32_t y, uint32_t argb)
    {
        pixels[static_cast<size_t>(y) * imageWidth + x] = argb;
    }

    // The pixel with premultiplication undone (exact for opaque and fully transparent pixels).
    CColor colourAt(int32_t x, int32_t y) const;
    void fill(CColor colour);

    // The premultiplied pixel value of a colour.
    static uint32_t premultiplied(CColor colour);

private:
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    std::vector<uint32_t> pixels;
};

/*
 * Decodes a PNG held in memory with libpng's simplified API: read the header, note what the stream
 * contains, convert to RGBA, then premultiply into a CPixelImage. Each failure returns a result
 * with a null image.
 */
#include "controls/CPngDecoder.h"

#include <png.h>

#include <cstring>
#include <new>
#include <vector>

CDecodedPng CPngDecoder::decode(const uint8_t* bytes, size_t size) noexcept
{
    CDecodedPng result;
    if (bytes == nullptr || size == 0) return result;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size)) return result;
    // Both flags must be read before format is overwritten below, since that replaces the stream's
    // own format with the one wanted.
    result.hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    result.hasColour = (png.format & PNG_FORMAT_FLAG_COLOR) != 0;
    png.format = PNG_FORMAT_RGBA;
    try
    {
        // Allocated inside the try, because an exception leaving this noexcept function would end
        // the program.
        std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
        if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr))
        {
            png_image_free(&png);
            return result;
        }
        auto image =
            std::make_shared<CPixelImage>(static_cast<int32_t>(png.width), static_cast<int32_t>(png.height));
        const uint8_t* p = rgba.data();
        for (int32_t y = 0; y < image->height(); ++y)
            for (int32_t x = 0; x < image->width(); ++x, p += 4)
                image->setPixel(x, y, CPixelImage::premultiplied({p[0], p[1], p[2], p[3]}));
        result.image = std::move(image);
    }
    catch (const std::bad_alloc&)
    {
        // If the buffer could not be allocated, libpng still holds its read state, which is
        // released here.
        png_image_free(&png);
        result.image.reset();
    }
    return result;
}

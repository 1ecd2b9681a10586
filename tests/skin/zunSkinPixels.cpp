/*
 * Reads PNG files in two independent ways and compares decoded images. The header reader parses
 * the leading bytes itself and so reports the colour type as stored, which the pixel reader hides
 * by having libpng convert to RGBA.
 */
#include "zunSkinPixels.h"

#include <png.h>

#include <array>
#include <cstdlib>
#include <fstream>

std::optional<zunPngHeader> zunReadPngHeader(const std::string& path)
{
    // Signature (8), IHDR length and type (8), width, height (4 each), bit depth, colour type.
    std::array<unsigned char, 26> bytes{};
    std::ifstream file(path, std::ios::binary);
    // A file shorter than 26 bytes fails here too.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature.begin(), signature.end(), bytes.begin()) ||
        std::string(reinterpret_cast<const char*>(&bytes[12]), 4) != "IHDR")
        return std::nullopt;
    // Bytes 0, 0, 2, 98 give 2 * 256 + 98 = 610. Widening to unsigned first keeps the shift by 24
    // out of the sign bit of int.
    const auto bigEndian = [&](size_t at)
    {
        return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
               uint32_t{bytes[at + 3]};
    };
    return zunPngHeader{bigEndian(16), bigEndian(20), bytes[24], bytes[25]};
}

std::optional<zunPngPixels> zunReadPngPixels(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
    // Set before PNG_IMAGE_SIZE, which computes the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    zunPngPixels pixels{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    // Row stride 0 means tightly packed rows, as pixelAt expects.
    if (png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr) == 0)
    {
        png_image_free(&image);
        return std::nullopt;
    }
    return pixels;
}

std::optional<int> zunLargestChannelDifference(const zunPngPixels& a, const zunPngPixels& b)
{
    if (a.width != b.width || a.height != b.height) return std::nullopt;
    int largest = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        largest = std::max(largest, std::abs(int{a.rgba[i]} - int{b.rgba[i]}));
    return largest;
}

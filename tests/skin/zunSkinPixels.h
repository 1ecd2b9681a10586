#pragma once
// Test helpers for PNG files: the header fields as stored, and the pixels decoded to 8-bit RGBA.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct zunPngHeader
{
    uint32_t width, height;
    int bitDepth, colourType; ///< colour type 2 is RGB, 6 is RGBA
};

struct zunPngPixels
{
    uint32_t width, height;
    std::vector<uint8_t> rgba; ///< width x height x 4 bytes, rows top to bottom
};

/// The IHDR fields of a PNG file; empty if the file is missing or not a PNG.
std::optional<zunPngHeader> zunReadPngHeader(const std::string& path);

/// The decoded pixels; empty if the file cannot be decoded.
std::optional<zunPngPixels> zunReadPngPixels(const std::string& path);

/// Largest difference of any channel of any pixel; nullopt if the sizes differ.
std::optional<int> zunLargestChannelDifference(const zunPngPixels& a, const zunPngPixels& b);

#pragma once
// Test helpers for the bitmap font: an independent reader of LETTRONA glyph maps (little-endian, a
// 20-byte header, 16-byte records), a writer of hand-made maps and a blank glyph image.

#include "controls/CLettronaResource.h"
#include "controls/CPixelImage.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lettronaTest
{
inline uint16_t u16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline CLettronaGlyph record(const uint8_t* map, size_t index)
{
    const uint8_t* at = map + 20 + 16 * index;
    return {static_cast<uint32_t>(u16(at) | u16(at + 2) << 16),
            u16(at + 4),
            u16(at + 6),
            u16(at + 8),
            u16(at + 10),
            u16(at + 12),
            u16(at + 14)};
}

// A glyph map with the program's header fields and the given count and records.
struct MapWriter
{
    uint16_t glyphCount = 0;
    std::vector<CLettronaGlyph> records;

    MapWriter& add(const CLettronaGlyph& glyph)
    {
        records.push_back(glyph);
        glyphCount = static_cast<uint16_t>(records.size());
        return *this;
    }

    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out(8);
        std::memcpy(out.data(), "LETTRONA", 8);
        auto put16 = [&out](uint32_t v)
        {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        for (uint32_t field : {1u, uint32_t{glyphCount}, 1u, 32u, 163u, 8u})
            put16(field);
        for (const CLettronaGlyph& g : records)
        {
            put16(g.code);
            put16(g.code >> 16);
            for (uint16_t field : {g.srcX, g.srcY, g.width, g.height, g.xOffset, g.advance})
                put16(field);
        }
        return out;
    }
};

// A blank glyph image of the module font's size.
inline CBitmap* blankGlyphImage(int32_t width = 128, int32_t height = 64)
{
    return new CBitmap(std::make_shared<const CPixelImage>(width, height));
}

// Nothing drawn yet: every pixel transparent.
constexpr CColor kTransparent{0, 0, 0, 0};
} // namespace lettronaTest

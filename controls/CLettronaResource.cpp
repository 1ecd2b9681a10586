/*
 * Reads the glyph map once, at construction, and afterwards answers look-ups from memory. Both
 * constructors set the glyph image before calling readGlyphs, which checks every cell against it.
 * A look-up goes from the character through glyphIndex to a record number and from there into
 * glyphs.
 */
#include "controls/CLettronaResource.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr size_t kGlyphCountOffset = 10;

uint16_t readU16(const uint8_t* bytes)
{
    // Low byte first on any machine: the bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t readU32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(readU16(bytes)) | static_cast<uint32_t>(readU16(bytes + 2)) << 16;
}

CLettronaGlyph readRecord(const uint8_t* bytes)
{
    return {readU32(bytes),      readU16(bytes + 4),  readU16(bytes + 6), readU16(bytes + 8),
            readU16(bytes + 10), readU16(bytes + 12), readU16(bytes + 14)};
}

bool insideImage(const CLettronaGlyph& glyph, const CBitmap* image)
{
    const int32_t width = image ? image->getWidth() : 0;
    const int32_t height = image ? image->getHeight() : 0;
    // The sums are made in 32 bits, so two large 16-bit fields cannot wrap round and pass the
    // test.
    return int32_t{glyph.srcX} + glyph.width <= width && int32_t{glyph.srcY} + glyph.height <= height;
}

zunResource moduleGlyphMap()
{
    char name[16];
    std::snprintf(name, sizeof name, "#%d", static_cast<int>(CLettronaResource::kResourceId));
    return zunFindResource(CLettronaResource::kMapType, name);
}
} // namespace

// The new bitmap's first reference is kept, so there is no remember here; the destructor gives it
// back.
CLettronaResource::CLettronaResource() : glyphImage(new CBitmap(kResourceId))
{
    readGlyphs(moduleGlyphMap());
}

CLettronaResource::CLettronaResource(zunResource glyphMap, CBitmap* image) : glyphImage(image)
{
    if (glyphImage) glyphImage->remember();
    readGlyphs(glyphMap);
}

CLettronaResource::~CLettronaResource()
{
    if (glyphImage) glyphImage->forget();
}

void CLettronaResource::readGlyphs(zunResource glyphMap)
{
    // Must come before the early return, because nothing else initialises the array and getGlyph
    // reads it even for a font without a map.
    glyphIndex.fill(-1);
    if (!glyphMap.data || glyphMap.size < kHeaderBytes) return;
    const int32_t count = readU16(glyphMap.data + kGlyphCountOffset);
    // Only whole records count: 60 bytes give (60 - 20) / 16 = 2. The size check above keeps this
    // unsigned subtraction from wrapping.
    const size_t recordsInMap = (glyphMap.size - kHeaderBytes) / kRecordBytes;
    const int32_t readable = static_cast<int32_t>(std::min<size_t>(recordsInMap, kMaxGlyphs));
    const int32_t toRead = std::min(count, readable);
    glyphs.reserve(static_cast<size_t>(toRead));
    for (int32_t i = 0; i < toRead; ++i)
    {
        const CLettronaGlyph glyph = readRecord(glyphMap.data + kHeaderBytes + kRecordBytes * i);
        if (insideImage(glyph, glyphImage))
        {
            glyphs.push_back(glyph);
            // A later record with the same low byte replaces an earlier one.
            glyphIndex[glyph.code & 0xFF] = static_cast<int16_t>(i);
        }
        else
        {
            // The placeholder keeps positions in glyphs equal to record numbers, on which
            // glyphIndex relies.
            glyphs.push_back({});
        }
    }
}

CLettronaGlyph CLettronaResource::getGlyph(uint8_t character) const
{
    const int16_t index = glyphIndex[character];
    const size_t record = index < 0 ? 0 : static_cast<size_t>(index);
    return record < glyphs.size() ? glyphs[record] : CLettronaGlyph{};
}

#pragma once
// The bitmap font: the glyph image (PNG 20000) and the glyph records of a LETTRONA glyph map
// ("LETTRONA_MAP" 20000), indexed by character. The map is checked as it is read: at most kMaxGlyphs
// records are read, and a record that does not lie wholly inside the map and the glyph image is skipped.
// GUI thread only.

#include "controls/CBaseObject.h"
#include "controls/CBitmap.h"
#include "resources/zunResources.h"

#include <array>
#include <cstdint>
#include <vector>

// One glyph record of the map: its cell in the glyph image and how it moves the pen, in pixels.
struct CLettronaGlyph
{
    uint32_t code = 0;    // character code; the font keys the glyph by its low byte
    uint16_t srcX = 0;    // left edge of the cell in the glyph image
    uint16_t srcY = 0;    // top edge of the cell
    uint16_t width = 0;   // 0 for the space
    uint16_t height = 0;  // 8 in the module's font
    uint16_t xOffset = 0; // the glyph is drawn this far left of the pen
    uint16_t advance = 0; // the pen moves this far right after the glyph

    friend bool operator==(const CLettronaGlyph&, const CLettronaGlyph&) = default;
};

class CLettronaResource : public CBaseObject
{
public:
    static constexpr int32_t kResourceId = 20000;
    static constexpr const char* kMapType = "LETTRONA_MAP";
    static constexpr size_t kHeaderBytes = 20;
    static constexpr size_t kRecordBytes = 16;
    // The glyph index is counted with an 8-bit signed counter, so a map holds at most 127 records.
    static constexpr int32_t kMaxGlyphs = 127;

    // The module's font: PNG 20000 and the glyph map named "#20000". Without a map it draws nothing.
    CLettronaResource();
    // A font of the given map bytes (read here; they need not outlive the constructor) and glyph image
    // (a reference is taken; with null, every record with a cell of pixels is skipped).
    CLettronaResource(zunResource glyphMap, CBitmap* glyphImage);
    ~CLettronaResource() override;
    CLettronaResource(const CLettronaResource&) = delete;
    CLettronaResource& operator=(const CLettronaResource&) = delete;

    // The record of the character; a character without one gets record 0, and a font without a usable
    // record 0 an empty record (0 wide, advance 0).
    virtual CLettronaGlyph getGlyph(uint8_t character) const;
    // The glyph image; no reference is added.
    virtual CBitmap* getBitmap() const { return glyphImage; }

private:
    void readGlyphs(zunResource glyphMap);

    CBitmap* glyphImage = nullptr;
    // Record i of the map, an empty record in place of a skipped one.
    std::vector<CLettronaGlyph> glyphs;
    // Character -> record number, -1 where the map has no record for it.
    std::array<int16_t, 256> glyphIndex;
};

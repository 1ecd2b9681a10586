// Fuzz target: the glyph map reader. Each input is the glyph map of a font over the module's glyph
// image. Every character's record must lie inside the image, and a text display must draw every
// character of the font, centred and right-aligned, without reading outside the image or the map.

#include "controls/CKQTextDisplay.h"
#include "tests/controls/LettronaTestMaps.h"
#include "tests/controls/OffscreenCanvas.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

namespace
{
CBitmap* glyphImage = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    glyphImage = new CBitmap(CLettronaResource::kResourceId);
    FUZZ_CHECK(glyphImage->getWidth() > 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* font = new CLettronaResource({data, size}, glyphImage);
    for (int c = 0; c < 256; ++c)
    {
        const CLettronaGlyph glyph = font->getGlyph(static_cast<uint8_t>(c));
        FUZZ_CHECK(glyph.srcX + glyph.width <= glyphImage->getWidth());
        FUZZ_CHECK(glyph.srcY + glyph.height <= glyphImage->getHeight());
    }
    OffscreenCanvas canvas(64, 24, lettronaTest::kTransparent);
    for (int16_t alignment : {CCharacterDisplay::kAlignCentre, CCharacterDisplay::kAlignRight})
        for (int c = 0; c < 256; ++c)
        {
            auto* view = new CKQTextDisplay(CRect{16, 8, 48, 15}, font);
            view->setText(std::string(1, static_cast<char>(c)) + "A");
            view->setAlignment(alignment);
            view->setAlpha(static_cast<uint8_t>(c));
            view->draw(*canvas.context);
            view->forget();
        }
    font->forget();
    return 0;
}

#pragma once
// docs/skin.png: the background with every control image composited at its place as the editor shows
// it (knob strips at frame 16, lamps lit, the mode switch on "MULTI", a selector frame in each screen),
// and below it the bitmap font's full character set at 1 x and 2 x, read from the committed glyph image
// and glyph map.
#include "zunSkinCanvas.h"
#include "zunSkinImages.h"

#include <memory>
#include <string>

class zunSkinSheet
{
public:
    /// `images` must be at scale 1. Without a readable font (either file missing) the character set is
    /// left out and `fontShown` is false.
    zunSkinSheet(const zunSkinImages& images, const std::string& glyphImagePath,
                 const std::string& glyphMapPath);

    const zunSkinCanvas& canvas() const { return *sheet; }
    bool fontShown() const { return withFont; }

private:
    std::unique_ptr<zunSkinCanvas> sheet;
    bool withFont = false;
};

#pragma once
// An off-screen image with a Cairo draw context over it, for tests that draw and read pixels back.

#include "controls/CCairoDrawBackend.h"
#include "controls/CDrawContext.h"
#include "controls/CPixelImage.h"

#include <memory>

struct OffscreenCanvas
{
    // widthPixels x heightPixels logical pixels, at scale device pixels each, filled with background.
    OffscreenCanvas(int32_t widthPixels, int32_t heightPixels, CColor background = {255, 255, 255, 255},
                    int32_t scale = 1)
        : image(widthPixels * scale, heightPixels * scale)
    {
        image.fill(background);
        context = CCairoDrawBackend::makeContext(image, scale);
    }

    // The colour of a device pixel, after everything drawn so far.
    CColor at(int32_t x, int32_t y)
    {
        context->flush();
        return image.colourAt(x, y);
    }

    CPixelImage image;
    std::unique_ptr<CDrawContext> context;
};

constexpr CColor kWhite{255, 255, 255, 255};
constexpr CColor kBlack{0, 0, 0, 255};
constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};

#include <ostream>

inline void PrintTo(const CColor& c, std::ostream* os)
{
    *os << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha) << ")";
}

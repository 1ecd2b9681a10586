#pragma once
// Decodes PNG bytes (libpng) into a premultiplied CPixelImage. Any thread; no shared state.

#include "controls/CPixelImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct CDecodedPng
{
    std::shared_ptr<const CPixelImage> image; // null when the bytes are not a readable PNG
    bool hasAlpha = false;                    // the stream carries an alpha channel (RGBA, grey+alpha)
    bool hasColour = false;                   // the stream is RGB(A) or palette, not greyscale
};

class CPngDecoder
{
public:
    static CDecodedPng decode(const uint8_t* bytes, size_t size) noexcept;
};

#pragma once
// The decoded images of the embedded PNG resources, each decoded on first use and kept for the life of
// the process, so editors opened again (or a second instance's editor) do not decode again. Look-ups
// take a mutex: they are rare (bitmap creation), never on the audio thread, and a host may build two
// editors on two threads.

#include "controls/CPixelImage.h"

#include <cstdint>
#include <memory>

class CBitmapCache
{
public:
    // The image of resource type ("PNG", "PNG@2x") and id; null when absent or undecodable.
    static std::shared_ptr<const CPixelImage> image(const char* type, int32_t id);
};

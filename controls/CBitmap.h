#pragma once
// A reference-counted image: an embedded "PNG" resource by id (with its "PNG@2x" variant, drawn when
// the context's scale is 2), or an image given directly. Width and height are logical pixels (the 1 x
// image). A bitmap whose resource is missing is empty: 0 x 0, drawing nothing. GUI thread only.

#include "controls/CBaseObject.h"
#include "controls/CDrawContext.h"
#include "controls/CPixelImage.h"

#include <cstdint>
#include <memory>

class CBitmap : public CBaseObject
{
public:
    // The "PNG" resource id, decoded once per process.
    explicit CBitmap(int32_t resourceId);
    // An image made by the program (tests, generated art); no 2 x variant.
    explicit CBitmap(std::shared_ptr<const CPixelImage> image);

    int32_t getWidth() const;
    int32_t getHeight() const;
    bool isLoaded() const { return image1x != nullptr; }
    int32_t getResourceId() const { return resourceId; }

    // Draws the part of the image at sourceOffset into dest, opaquely where the image is opaque.
    void draw(CDrawContext& context, const CRect& dest, CPoint sourceOffset = {});
    // The same, letting what lies beneath show through the image's transparent pixels.
    void drawTransparent(CDrawContext& context, const CRect& dest, CPoint sourceOffset = {});
    // The same with the image's opacity scaled by alpha (0 invisible, 255 as drawTransparent).
    void drawAlphaBlend(CDrawContext& context, const CRect& dest, CPoint sourceOffset = {},
                        uint8_t alpha = 128);

private:
    void drawScaled(CDrawContext& context, const CRect& dest, CPoint sourceOffset, uint8_t alpha);

    int32_t resourceId = -1;
    std::shared_ptr<const CPixelImage> image1x;
    std::shared_ptr<const CPixelImage> image2x;
    bool looked2x = false;
};

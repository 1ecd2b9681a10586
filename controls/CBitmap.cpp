/*
 * Paints an image at the density the context asks for. The public draw calls all end in
 * drawScaled, differing only in the alpha they pass; it takes the doubled image at scale 2 and
 * above, or else the 1 x one. Sizes come from the 1 x image alone, so layout does not depend on
 * the scale.
 */
#include "controls/CBitmap.h"

#include "controls/CBitmapCache.h"

#include <utility>

CBitmap::CBitmap(int32_t id) : resourceId(id), image1x(CBitmapCache::image("PNG", id)) {}

CBitmap::CBitmap(std::shared_ptr<const CPixelImage> image) : image1x(std::move(image)), looked2x(true)
{
    // Stored as null, so the pointer test in drawScaled also covers an empty image.
    if (image1x && image1x->isEmpty()) image1x.reset();
}

int32_t CBitmap::getWidth() const
{
    return image1x ? image1x->width() : 0;
}

int32_t CBitmap::getHeight() const
{
    return image1x ? image1x->height() : 0;
}

void CBitmap::draw(CDrawContext& context, const CRect& dest, CPoint sourceOffset)
{
    drawScaled(context, dest, sourceOffset, 255);
}

void CBitmap::drawTransparent(CDrawContext& context, const CRect& dest, CPoint sourceOffset)
{
    drawScaled(context, dest, sourceOffset, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext& context, const CRect& dest, CPoint sourceOffset, uint8_t alpha)
{
    drawScaled(context, dest, sourceOffset, alpha);
}

void CBitmap::drawScaled(CDrawContext& context, const CRect& dest, CPoint sourceOffset, uint8_t alpha)
{
    if (!image1x) return;
    if (context.getScale() >= 2)
    {
        if (!looked2x)
        {
            // Decoded only once a doubled editor needs it.
            image2x = CBitmapCache::image("PNG@2x", resourceId);
            // Offsets are logical pixels, so a variant not exactly twice the size would show the
            // wrong part.
            if (image2x &&
                (image2x->width() != 2 * image1x->width() || image2x->height() != 2 * image1x->height()))
                image2x.reset();
            // Set even when no variant was found, so later draws skip the look-up.
            looked2x = true;
        }
        if (image2x)
        {
            context.drawImage(*image2x, 2, dest, sourceOffset, alpha);
            return;
        }
    }
    context.drawImage(*image1x, 1, dest, sourceOffset, alpha);
}

#pragma once
// The drawing primitives a platform supplies to CDrawContext. Coordinates are logical pixels; the back
// end maps them to its device by its scale. Stroke rectangles name the pixels the centre line runs
// through (a 1-pixel stroke of (l, t, r, b) lights columns l and r and rows t and b); fill rectangles
// cover left..right-1 x top..bottom-1. Angles are degrees clockwise from +x, y pointing down.
// GUI thread only.

#include "controls/CColor.h"
#include "controls/CPixelImage.h"
#include "controls/CPoint.h"
#include "controls/CRect.h"

#include <cstdint>

class CDrawBackend
{
public:
    virtual ~CDrawBackend() = default;

    // Device pixels per logical pixel (1, or 2 for a doubled editor).
    virtual int32_t scale() const = 0;

    // Makes everything drawn so far land in the target's pixels (before a window copies them).
    virtual void flush() = 0;

    // Restricts drawing to the rectangle until the next setClip or resetClip.
    virtual void setClip(const CRect& clip) = 0;
    virtual void resetClip() = 0;

    virtual void fillRect(const CRect& rect, CColor colour, bool antialias) = 0;
    virtual void strokeRect(const CRect& rect, CColor colour, int32_t lineWidth, bool antialias) = 0;
    // Strokes the ellipse whose centre line touches the pixels of rect's edges, as strokeRect does.
    virtual void strokeEllipse(const CRect& rect, CColor colour, int32_t lineWidth, bool antialias) = 0;
    // Fills the ellipse inscribed in the pixels of rect.
    virtual void fillEllipse(const CRect& rect, CColor colour, bool antialias) = 0;
    // Fills the wedge of the ellipse inscribed in rect from startDegrees over sweepDegrees (negative:
    // counter-clockwise).
    virtual void fillPie(const CRect& rect, double startDegrees, double sweepDegrees, CColor colour,
                         bool antialias) = 0;

    // Composites a part of image over the target: dest in logical pixels, sourceOffset in logical pixels
    // of the image, whose device pixels are imageScale per logical pixel; alpha 0..255 scales the
    // image's opacity. An image of a smaller scale than the target is enlarged nearest-neighbour.
    virtual void drawImage(const CPixelImage& image, int32_t imageScale, const CRect& dest,
                           CPoint sourceOffset, uint8_t alpha) = 0;
};

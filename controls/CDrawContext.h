#pragma once
// What views draw with: the current frame (stroke) colour, fill colour, line width and anti-aliasing,
// applied to the primitives of a platform back end. Logical coordinates; see CDrawBackend for the
// pixel geometry of strokes, fills and angles. GUI thread only.

#include "controls/CColor.h"
#include "controls/CDrawBackend.h"
#include "controls/CPoint.h"
#include "controls/CRect.h"

#include <cstdint>
#include <memory>

class CDrawContext
{
public:
    explicit CDrawContext(std::unique_ptr<CDrawBackend> backend);

    // Device pixels per logical pixel.
    int32_t getScale() const { return drawBackend->scale(); }

    void setFrameColor(CColor colour) { frameColour = colour; }
    CColor getFrameColor() const { return frameColour; }
    void setFillColor(CColor colour) { fillColour = colour; }
    CColor getFillColor() const { return fillColour; }
    // Line width in logical pixels, at least 1; 1 by default.
    void setLineWidth(int32_t width) { lineWidth = width < 1 ? 1 : width; }
    int32_t getLineWidth() const { return lineWidth; }
    // Anti-aliased drawing of strokes, fills and wedges; off by default.
    void setAntialias(bool on) { antialias = on; }
    bool getAntialias() const { return antialias; }

    void setClipRect(const CRect& clip);
    void resetClipRect();
    // Puts back a clip that getClipRect returned earlier (none when it is empty).
    void restoreClipRect(const CRect& previous);
    // The clip in force; an empty rectangle when none is set.
    CRect getClipRect() const { return clipRect; }

    // Stroke with the frame colour: the centre line runs through the pixels of rect's edges.
    void drawRect(const CRect& rect);
    void drawEllipse(const CRect& rect);
    // Fill with the fill colour: pixels left..right-1 x top..bottom-1.
    void fillRect(const CRect& rect);
    void fillEllipse(const CRect& rect);
    // Fill with the fill colour the wedge of the ellipse inscribed in rect, from startDegrees over
    // sweepDegrees, clockwise from +x with y down.
    void fillPie(const CRect& rect, float startDegrees, float sweepDegrees);

    // Composites part of an image (see CDrawBackend::drawImage).
    void drawImage(const CPixelImage& image, int32_t imageScale, const CRect& dest, CPoint sourceOffset,
                   uint8_t alpha);

    // Makes everything drawn so far land in the target (see CDrawBackend::flush).
    void flush() { drawBackend->flush(); }

    CDrawBackend& backend() { return *drawBackend; }

private:
    std::unique_ptr<CDrawBackend> drawBackend;
    CColor frameColour{0, 0, 0, 255};
    CColor fillColour{255, 255, 255, 255};
    int32_t lineWidth = 1;
    bool antialias = false;
    CRect clipRect;
};

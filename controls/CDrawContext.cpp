/*
 * Passes drawing calls to the back end it owns, adding the current colour, line width and
 * anti-aliasing, so views set state once and then draw. Strokes take the frame colour, fills the
 * fill colour. The clip is also recorded here, because the back end's interface has no way to read
 * it back and nested drawing must save and restore it.
 */
#include "controls/CDrawContext.h"

#include <utility>

CDrawContext::CDrawContext(std::unique_ptr<CDrawBackend> backend) : drawBackend(std::move(backend)) {}

void CDrawContext::setClipRect(const CRect& clip)
{
    clipRect = clip;
    drawBackend->setClip(clip);
}

void CDrawContext::resetClipRect()
{
    clipRect = CRect();
    drawBackend->resetClip();
}

void CDrawContext::restoreClipRect(const CRect& previous)
{
    // Empty is the mark resetClipRect leaves for "no clip", so nested drawing that began unclipped
    // ends unclipped instead of confined to an empty area.
    if (previous.isEmpty())
        resetClipRect();
    else
        setClipRect(previous);
}

void CDrawContext::drawRect(const CRect& rect)
{
    drawBackend->strokeRect(rect, frameColour, lineWidth, antialias);
}

void CDrawContext::drawEllipse(const CRect& rect)
{
    drawBackend->strokeEllipse(rect, frameColour, lineWidth, antialias);
}

void CDrawContext::fillRect(const CRect& rect)
{
    drawBackend->fillRect(rect, fillColour, antialias);
}

void CDrawContext::fillEllipse(const CRect& rect)
{
    drawBackend->fillEllipse(rect, fillColour, antialias);
}

void CDrawContext::fillPie(const CRect& rect, float startDegrees, float sweepDegrees)
{
    drawBackend->fillPie(rect, startDegrees, sweepDegrees, fillColour, antialias);
}

void CDrawContext::drawImage(const CPixelImage& image, int32_t imageScale, const CRect& dest,
                             CPoint sourceOffset, uint8_t alpha)
{
    drawBackend->drawImage(image, imageScale, dest, sourceOffset, alpha);
}

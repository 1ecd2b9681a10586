#pragma once
// The draw back end on a Cairo image surface over a CPixelImage (whose pixel format is Cairo's
// ARGB32). The target image must outlive the back end and keep its size. GUI thread only.

#include "controls/CDrawBackend.h"
#include "controls/CDrawContext.h"

#include <memory>

struct _cairo;
struct _cairo_surface;

class CCairoDrawBackend final : public CDrawBackend
{
public:
    // Draws into target, whose device pixels are scale per logical pixel (1 or more).
    CCairoDrawBackend(CPixelImage& target, int32_t scale);
    ~CCairoDrawBackend() override;
    // A draw context over target through this back end.
    static std::unique_ptr<CDrawContext> makeContext(CPixelImage& target, int32_t scale = 1);
    CCairoDrawBackend(const CCairoDrawBackend&) = delete;
    CCairoDrawBackend& operator=(const CCairoDrawBackend&) = delete;

    int32_t scale() const override { return deviceScale; }
    void flush() override;
    void setClip(const CRect& clip) override;
    void resetClip() override;
    void fillRect(const CRect& rect, CColor colour, bool antialias) override;
    void strokeRect(const CRect& rect, CColor colour, int32_t lineWidth, bool antialias) override;
    void strokeEllipse(const CRect& rect, CColor colour, int32_t lineWidth, bool antialias) override;
    void fillEllipse(const CRect& rect, CColor colour, bool antialias) override;
    void fillPie(const CRect& rect, double startDegrees, double sweepDegrees, CColor colour,
                 bool antialias) override;
    void drawImage(const CPixelImage& image, int32_t imageScale, const CRect& dest, CPoint sourceOffset,
                   uint8_t alpha) override;

private:
    void setSource(CColor colour, bool antialias);
    void ellipsePath(double centreX, double centreY, double radiusX, double radiusY);

    int32_t deviceScale;
    _cairo_surface* surface = nullptr;
    _cairo* cr = nullptr;
};

/*
 * Draws shapes and images with Cairo straight into a CPixelImage's memory. The constructor scales
 * the context once, so later calls work in logical pixels. Shape calls set colour, smoothing and
 * operator through setSource, then build a path and use it up; ellipses and pies are unit circles
 * stretched by a temporary scale. A clip from setClip lasts until replaced or reset, and drawImage
 * narrows it only between its save and restore. Call flush before reading the target's pixels
 * directly.
 */
#include "controls/CCairoDrawBackend.h"

#include <cairo.h>

#include <algorithm>
#include <numbers>

namespace
{
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
}

CCairoDrawBackend::CCairoDrawBackend(CPixelImage& target, int32_t scale) : deviceScale(std::max(scale, 1))
{
    surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.data()),
                                                  CAIRO_FORMAT_ARGB32, target.width(), target.height(),
                                                  target.stride());
    cr = cairo_create(surface);
    cairo_scale(cr, deviceScale, deviceScale);
}

CCairoDrawBackend::~CCairoDrawBackend()
{
    // Pushes pending drawing into the target, which outlives this object.
    flush();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

std::unique_ptr<CDrawContext> CCairoDrawBackend::makeContext(CPixelImage& target, int32_t scale)
{
    return std::make_unique<CDrawContext>(std::make_unique<CCairoDrawBackend>(target, scale));
}

void CCairoDrawBackend::flush()
{
    cairo_surface_flush(surface);
}

void CCairoDrawBackend::setClip(const CRect& clip)
{
    // cairo_clip intersects with the clip in force, so without the reset successive clips could
    // only shrink.
    cairo_reset_clip(cr);
    cairo_rectangle(cr, clip.left, clip.top, clip.width(), clip.height());
    cairo_clip(cr);
}

void CCairoDrawBackend::resetClip()
{
    cairo_reset_clip(cr);
}

void CCairoDrawBackend::setSource(CColor colour, bool antialias)
{
    cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                          colour.alpha / 255.0);
    cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void CCairoDrawBackend::fillRect(const CRect& rect, CColor colour, bool antialias)
{
    if (rect.isEmpty()) return;
    setSource(colour, antialias);
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    cairo_fill(cr);
}

void CCairoDrawBackend::strokeRect(const CRect& rect, CColor colour, int32_t lineWidth, bool antialias)
{
    if (rect.right < rect.left || rect.bottom < rect.top) return;
    setSource(colour, antialias);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // The centre line runs through the middle of the edge pixels.
    cairo_rectangle(cr, rect.left + 0.5, rect.top + 0.5, rect.width(), rect.height());
    // From left 10 to right 20 with a line width of 1, the centre lines lie at 10.5 and 20.5, so
    // pixel columns 10 and 20 are both painted, one column further right than fillRect reaches.
    cairo_stroke(cr);
}

void CCairoDrawBackend::ellipsePath(double centreX, double centreY, double radiusX, double radiusY)
{
    cairo_save(cr);
    cairo_translate(cr, centreX, centreY);
    cairo_scale(cr, radiusX, radiusY);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    // Takes back the stretch but keeps the path, whose points Cairo has already transformed. A
    // stroke made afterwards therefore has an even width instead of one distorted with the
    // ellipse.
    cairo_restore(cr);
}

void CCairoDrawBackend::strokeEllipse(const CRect& rect, CColor colour, int32_t lineWidth, bool antialias)
{
    if (rect.right < rect.left || rect.bottom < rect.top) return;
    setSource(colour, antialias);
    // The added 1 matches strokeRect: 10 to 20 gives centre 15.5 and radius 5, an outline from
    // 10.5 to 20.5.
    ellipsePath((rect.left + rect.right + 1) / 2.0, (rect.top + rect.bottom + 1) / 2.0, rect.width() / 2.0,
                rect.height() / 2.0);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void CCairoDrawBackend::fillEllipse(const CRect& rect, CColor colour, bool antialias)
{
    if (rect.isEmpty()) return;
    setSource(colour, antialias);
    ellipsePath((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0, rect.width() / 2.0,
                rect.height() / 2.0);
    cairo_fill(cr);
}

void CCairoDrawBackend::fillPie(const CRect& rect, double startDegrees, double sweepDegrees, CColor colour,
                                bool antialias)
{
    if (rect.isEmpty() || sweepDegrees == 0.0) return;
    setSource(colour, antialias);
    // Angles start at the positive x axis: start 90 with sweep 90 runs from straight down to
    // straight left. In a rectangle that is not square they are stretched with it.
    const double start = startDegrees * kRadiansPerDegree;
    // A negative sweep puts end below start. cairo_arc would then add full turns until end is
    // larger and draw the wrong side, hence the two arc calls below.
    const double end = (startDegrees + sweepDegrees) * kRadiansPerDegree;
    cairo_save(cr);
    cairo_translate(cr, (rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
    cairo_scale(cr, rect.width() / 2.0, rect.height() / 2.0);
    // Starting from the centre makes the closed shape a wedge; the arc alone would close along its
    // chord.
    cairo_move_to(cr, 0.0, 0.0);
    // With y pointing down, Cairo's increasing angles already turn clockwise on screen.
    if (sweepDegrees > 0.0)
        cairo_arc(cr, 0.0, 0.0, 1.0, start, end);
    else
        cairo_arc_negative(cr, 0.0, 0.0, 1.0, start, end);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_fill(cr);
}

void CCairoDrawBackend::drawImage(const CPixelImage& image, int32_t imageScale, const CRect& dest,
                                  CPoint sourceOffset, uint8_t alpha)
{
    if (image.isEmpty() || dest.isEmpty() || alpha == 0) return;
    const int32_t scaleOfImage = std::max(imageScale, 1);
    // Cairo reads the pixels only; the cast does not lead to a write.
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.data())), CAIRO_FORMAT_ARGB32,
        image.width(), image.height(), image.stride());
    cairo_save(cr);
    cairo_rectangle(cr, dest.left, dest.top, dest.width(), dest.height());
    cairo_clip(cr);
    // Places the image so that sourceOffset lands on dest's corner: with dest.left 100 and offset
    // 40, the image starts at 60 and the clip hides its first 40 pixels.
    cairo_translate(cr, dest.left - sourceOffset.x, dest.top - sourceOffset.y);
    // For a 2 x image this halving cancels a device scale of 2, so image pixels map one to one
    // onto the target.
    cairo_scale(cr, 1.0 / scaleOfImage, 1.0 / scaleOfImage);
    cairo_set_source_surface(cr, source, 0.0, 0.0);
    // Nearest sampling keeps neighbouring frames of a strip from blending in at the edges.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (alpha == 255)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha / 255.0);
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

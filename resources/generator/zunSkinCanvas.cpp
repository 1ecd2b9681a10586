/*
 * Ties a Cairo surface to one scaled context and releases both together, so drawing code can work
 * in logical pixels at either scale.
 */
#include "zunSkinCanvas.h"

// image must stay declared before cr: members are initialised in declaration order, and cr is made
// from it.
zunSkinCanvas::zunSkinCanvas(int logicalWidth, int logicalHeight, int scale, Kind kind)
    : image(cairo_image_surface_create(kind == Kind::opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                       logicalWidth * scale, logicalHeight * scale)),
      cr(cairo_create(image)), deviceScale(scale)
{
    cairo_scale(cr, scale, scale);
}

zunSkinCanvas::~zunSkinCanvas()
{
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

void zunSkinCanvas::copyFrom(const zunSkinCanvas& source, double sourceX, double sourceY, double x, double y,
                             double width, double height)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    // User space is logical pixels; the pattern maps it straight onto the source's device pixels.
    const double scale = deviceScale;
    cairo_set_source_surface(cr, source.image, 0, 0);
    cairo_matrix_t matrix;
    // Maps a user point to a source pixel: at scale 2, with sourceX 30 and x 0, logical 5 reads
    // pixel 5 * 2 + 30 * 2 = 70, which is source point 35.
    cairo_matrix_init(&matrix, scale, 0, 0, scale, (sourceX - x) * scale, (sourceY - y) * scale);
    cairo_pattern_set_matrix(cairo_get_source(cr), &matrix);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // Replaces what is there instead of blending with it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool zunSkinCanvas::writePng(const std::string& path) const
{
    cairo_surface_flush(image);
    return cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

#pragma once
// An image being drawn: a Cairo image surface of logical size width x height drawn at a whole-number
// scale (1 or 2), with a context whose user space is logical pixels. Opaque canvases are RGB24 and are
// written as RGB PNGs; the others are ARGB32, written as RGBA PNGs.
#include <cairo.h>
#include <string>

class zunSkinCanvas
{
public:
    enum class Kind
    {
        opaque,
        withAlpha
    };

    zunSkinCanvas(int logicalWidth, int logicalHeight, int scale, Kind kind);
    ~zunSkinCanvas();
    zunSkinCanvas(const zunSkinCanvas&) = delete;
    zunSkinCanvas& operator=(const zunSkinCanvas&) = delete;

    cairo_t* context() const { return cr; }
    cairo_surface_t* surface() const { return image; }
    int scale() const { return deviceScale; }

    /// Paints `source` (a canvas of the same scale) with its logical point (sourceX, sourceY) placed at
    /// this canvas's logical point (x, y), clipped to the logical rectangle x, y, width, height. Offsets
    /// are whole logical pixels, so device pixels copy one to one without filtering.
    void copyFrom(const zunSkinCanvas& source, double sourceX, double sourceY, double x, double y,
                  double width, double height);

    /// Writes the canvas as a PNG file; false on failure.
    bool writePng(const std::string& path) const;

private:
    cairo_surface_t* image;
    cairo_t* cr;
    int deviceScale;
};

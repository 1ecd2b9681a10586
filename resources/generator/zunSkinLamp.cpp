#include "zunSkinLamp.h"

#include <cmath>

void zunSkinLamp::draw(cairo_t* cr, double centreX, double centreY, double radius, bool lit)
{
    const double bezel = radius + radius / 3;
    cairo_save(cr);

    if (lit)
    {
        cairo_pattern_t* glow =
            cairo_pattern_create_radial(centreX, centreY, radius * 0.8, centreX, centreY, radius * 2);
        cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.12, 0.05, 0.45);
        cairo_pattern_add_color_stop_rgba(glow, 0.4, 1.0, 0.10, 0.04, 0.16);
        cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.10, 0.04, 0.0);
        cairo_arc(cr, centreX, centreY, radius * 2, 0, 2 * M_PI);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }

    // Bezel: a dark ring, lit on its lower edge like a recess.
    cairo_arc(cr, centreX, centreY, bezel, 0, 2 * M_PI);
    cairo_pattern_t* ring = cairo_pattern_create_linear(centreX, centreY - bezel, centreX, centreY + bezel);
    cairo_pattern_add_color_stop_rgb(ring, 0.0, 0.05, 0.05, 0.055);
    cairo_pattern_add_color_stop_rgb(ring, 0.7, 0.13, 0.135, 0.145);
    cairo_pattern_add_color_stop_rgb(ring, 1.0, 0.36, 0.37, 0.39);
    cairo_set_source(cr, ring);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);

    cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
    cairo_pattern_t* lens =
        cairo_pattern_create_radial(centreX, centreY - radius * 0.15, radius * 0.1, centreX, centreY, radius);
    if (lit)
    {
        cairo_pattern_add_color_stop_rgb(lens, 0.0, 1.0, 0.62, 0.48);
        cairo_pattern_add_color_stop_rgb(lens, 0.35, 1.0, 0.22, 0.10);
        cairo_pattern_add_color_stop_rgb(lens, 0.85, 0.80, 0.05, 0.03);
        cairo_pattern_add_color_stop_rgb(lens, 1.0, 0.50, 0.02, 0.02);
    }
    else
    {
        cairo_pattern_add_color_stop_rgb(lens, 0.0, 0.30, 0.06, 0.05);
        cairo_pattern_add_color_stop_rgb(lens, 0.7, 0.17, 0.03, 0.03);
        cairo_pattern_add_color_stop_rgb(lens, 1.0, 0.09, 0.015, 0.015);
    }
    cairo_set_source(cr, lens);
    cairo_fill(cr);
    cairo_pattern_destroy(lens);

    // Specular highlight on the glass, upper left.
    cairo_pattern_t* shine =
        cairo_pattern_create_radial(centreX - radius * 0.35, centreY - radius * 0.45, 0,
                                    centreX - radius * 0.35, centreY - radius * 0.45, radius * 0.6);
    cairo_pattern_add_color_stop_rgba(shine, 0.0, 1, 1, 1, lit ? 0.55 : 0.22);
    cairo_pattern_add_color_stop_rgba(shine, 1.0, 1, 1, 1, 0.0);
    cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);

    cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

/*
 * Paints a lamp back to front: the glow of a lit lamp, the bezel disc, the lens, a highlight and a
 * thin outline, each layer covering the middle of those below, so the order matters. Every size
 * but the outline's width scales with the radius. The context's settings are saved and restored,
 * but cairo does not save the path: start with no current point, or the first arc is joined to it
 * by a line.
 */
#include "zunSkinLamp.h"

#include "zunSkinPainter.h"

#include <cmath>

void zunSkinLamp::draw(cairo_t* cr, double centreX, double centreY, double radius, bool lit)
{
    // Radius 7.5 gives a bezel of 10, radius 2.7 one of 3.6.
    const double bezel = radius + radius / 3;
    cairo_save(cr);

    if (lit)
    {
        // The bezel later hides this disc out to 1.33 radii, so just the ring from there to 2
        // radii shows. At radius 7.5 the glow reaches 15.
        cairo_arc(cr, centreX, centreY, radius * 2, 0, 2 * M_PI);
        zunSkinPainter::setGradient(
            cr,
            zunSkinPainter::radialGradient(
                centreX, centreY, radius * 0.8, centreX, centreY, radius * 2,
                {{0.0, 1.0, 0.12, 0.05, 0.45}, {0.4, 1.0, 0.10, 0.04, 0.16}, {1.0, 1.0, 0.10, 0.04, 0.0}}));
        cairo_fill(cr);
    }

    // Bezel: a dark ring, lit on its lower edge like a recess.
    cairo_arc(cr, centreX, centreY, bezel, 0, 2 * M_PI);
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::linearGradient(
                centreX, centreY - bezel, centreX, centreY + bezel,
                {{0.0, 0.05, 0.05, 0.055, 1}, {0.7, 0.13, 0.135, 0.145, 1}, {1.0, 0.36, 0.37, 0.39, 1}}));
    cairo_fill(cr);

    cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
    // The inner circle sits slightly high, which moves the bright spot up. It must stay inside the
    // lens circle (0.15 + 0.1 is below 1) for the gradient to cover the whole lens.
    const double lensX = centreX, lensY = centreY - radius * 0.15;
    if (lit)
        zunSkinPainter::setGradient(cr, zunSkinPainter::radialGradient(lensX, lensY, radius * 0.1, centreX,
                                                                       centreY, radius,
                                                                       {{0.0, 1.0, 0.62, 0.48, 1},
                                                                        {0.35, 1.0, 0.22, 0.10, 1},
                                                                        {0.85, 0.80, 0.05, 0.03, 1},
                                                                        {1.0, 0.50, 0.02, 0.02, 1}}));
    else
        zunSkinPainter::setGradient(
            cr, zunSkinPainter::radialGradient(
                    lensX, lensY, radius * 0.1, centreX, centreY, radius,
                    {{0.0, 0.30, 0.06, 0.05, 1}, {0.7, 0.17, 0.03, 0.03, 1}, {1.0, 0.09, 0.015, 0.015, 1}}));
    cairo_fill(cr);

    // Specular highlight on the glass, upper left.
    cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
    // Past 0.6 radius the last stop, fully transparent, continues, so filling the whole lens
    // changes just the spot.
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::radialGradient(centreX - radius * 0.35, centreY - radius * 0.45, 0,
                                           centreX - radius * 0.35, centreY - radius * 0.45, radius * 0.6,
                                           {{0.0, 1, 1, 1, lit ? 0.55 : 0.22}, {1.0, 1, 1, 1, 0.0}}));
    cairo_fill(cr);

    cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

/*
 * Draws one knob from four layers: shadow, skirt, cap and pointer, in that order because each
 * covers part of those before. Only the grooves, the pointer and the notch use the angle; the
 * gradients stay put, so the light seems fixed while the knob turns. Angles follow Cairo's axes,
 * where y grows downwards: 0 points right and 90 points down.
 */
#include "zunSkinKnob.h"

#include "zunSkinPainter.h"

#include <cmath>

namespace
{
constexpr double degrees = M_PI / 180.0;
constexpr double skirtRadius = 19.5;
constexpr double capRadius = 15.0;
constexpr int knurls = 40;

void shadow(cairo_t* cr, double cx, double cy)
{
    // The shadow reaches 19.5 + 4.5 = 24 from a centre 2.5 lower, so 26.5 below the knob's middle.
    // That fits the 27.5 of a 55-pixel frame; a much larger one would spill into the next frame of
    // the strip.
    cairo_arc(cr, cx, cy + 2.5, skirtRadius + 4.5, 0, 2 * M_PI);
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::radialGradient(cx, cy + 2.5, skirtRadius - 3, cx, cy + 2.5, skirtRadius + 4.5,
                                           {{0.0, 0, 0, 0, 0.7}, {1.0, 0, 0, 0, 0.0}}));
    cairo_fill(cr);
}

void skirt(cairo_t* cr, double cx, double cy, double pointer)
{
    cairo_arc(cr, cx, cy, skirtRadius, 0, 2 * M_PI);
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::linearGradient(
                cx, cy - skirtRadius, cx, cy + skirtRadius,
                {{0.0, 0.30, 0.31, 0.33, 1}, {0.5, 0.15, 0.155, 0.165, 1}, {1.0, 0.07, 0.072, 0.078, 1}}));
    cairo_fill(cr);

    // Knurled grip: grooves that turn with the knob.
    cairo_save(cr);
    // Clips at 19.2, so the grooves, drawn out to 19.5, end on an even circle.
    cairo_arc(cr, cx, cy, skirtRadius - 0.3, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.8);
    for (int i = 0; i < knurls; ++i)
    {
        // 40 grooves stand 360 / 40 = 9 degrees apart, the first in line with the pointer.
        const double a = pointer * degrees + 2 * M_PI * i / knurls;
        const double ca = std::cos(a), sa = std::sin(a);
        // Grooves facing the light read lighter, the others darker.
        const double facing = 0.5 - 0.5 * std::sin(a + M_PI / 4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35 + 0.3 * facing);
        cairo_move_to(cr, cx + (capRadius + 0.5) * ca, cy + (capRadius + 0.5) * sa);
        cairo_line_to(cr, cx + skirtRadius * ca, cy + skirtRadius * sa);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    cairo_arc(cr, cx, cy, skirtRadius - 0.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.85);
    cairo_stroke(cr);
}

void cap(cairo_t* cr, double cx, double cy)
{
    // A dark step between skirt and cap.
    zunSkinPainter::fillDisc(cr, cx, cy, capRadius + 0.8, {0, 0, 0, 0.6});

    cairo_arc(cr, cx, cy, capRadius, 0, 2 * M_PI);
    // The bright spot is up and left of the middle. The outer circle has radius 18, beyond the
    // cap's 15, so the cap's edge stays short of the darkest colour.
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::radialGradient(
                cx - 4.5, cy - 6, 1, cx, cy, capRadius + 3,
                {{0.0, 0.47, 0.48, 0.50, 1}, {0.55, 0.27, 0.28, 0.30, 1}, {1.0, 0.16, 0.165, 0.175, 1}}));
    cairo_fill(cr);

    // Turned rings on the cap face, very faint.
    cairo_set_line_width(cr, 0.5);
    // Radii 3, 4.5 and so on to 13.5, eight rings, just clear of the rim drawn below.
    for (double r = 3; r < capRadius - 1; r += 1.5)
    {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.025);
        cairo_stroke(cr);
    }

    // Bevelled rim: lit above, shaded below.
    cairo_arc(cr, cx, cy, capRadius - 0.6, 0, 2 * M_PI);
    zunSkinPainter::setGradient(cr, zunSkinPainter::linearGradient(
                                        cx, cy - capRadius, cx, cy + capRadius,
                                        {{0.0, 1, 1, 1, 0.42}, {0.45, 1, 1, 1, 0.06}, {1.0, 0, 0, 0, 0.45}}));
    // A stroke 1.2 wide on radius 14.4 covers 13.8 to 15, ending on the cap's edge.
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void pointerLine(cairo_t* cr, double cx, double cy, double pointer)
{
    const double ca = std::cos(pointer * degrees), sa = std::sin(pointer * degrees);
    constexpr double inner = 5.0, outer = capRadius - 1.8;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Glow, then the engraved red line.
    cairo_set_line_width(cr, 4.0);
    cairo_set_source_rgba(cr, 1.0, 0.1, 0.05, 0.18);
    cairo_move_to(cr, cx + inner * ca, cy + inner * sa);
    cairo_line_to(cr, cx + outer * ca, cy + outer * sa);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.0);
    cairo_set_source_rgb(cr, 1.0, 0.16, 0.09);
    // cairo_stroke clears the path, so the same line is laid again.
    cairo_move_to(cr, cx + inner * ca, cy + inner * sa);
    cairo_line_to(cr, cx + outer * ca, cy + outer * sa);
    cairo_stroke(cr);
    // A white notch on the skirt's edge, in line with the pointer.
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_source_rgba(cr, 0.92, 0.92, 0.92, 0.9);
    // Runs from 16.2 to 18.9, within the skirt's visible ring; butt ends keep it to that length.
    cairo_move_to(cr, cx + (capRadius + 1.2) * ca, cy + (capRadius + 1.2) * sa);
    cairo_line_to(cr, cx + (skirtRadius - 0.6) * ca, cy + (skirtRadius - 0.6) * sa);
    cairo_stroke(cr);
}
} // namespace

void zunSkinKnob::draw(cairo_t* cr, double centreX, double centreY, double pointerDegrees)
{
    cairo_save(cr);
    shadow(cr, centreX, centreY);
    skirt(cr, centreX, centreY, pointerDegrees);
    cap(cr, centreX, centreY);
    pointerLine(cr, centreX, centreY, pointerDegrees);
    cairo_restore(cr);
}

/*
 * Holds the shared drawing steps of the skin: gradient helpers that build a pattern and hand it
 * on, path and fill helpers, and finished pieces such as plates, screws and tick rings composed
 * from them. The finished pieces save and restore the context, while the small helpers leave their
 * source, line width or path behind for the caller. Path helpers add to the current path, so a
 * caller should have consumed any earlier path first.
 */
#include "zunSkinPainter.h"

#include "zunSkinNoise.h"

#include <cmath>

namespace
{
constexpr double degrees = M_PI / 180.0;

// Returns the pattern it was given, so ownership passes straight through to the caller.
cairo_pattern_t* withStops(cairo_pattern_t* gradient, std::initializer_list<zunGradientStop> stops)
{
    for (const zunGradientStop& stop : stops)
        cairo_pattern_add_color_stop_rgba(gradient, stop.offset, stop.red, stop.green, stop.blue, stop.alpha);
    return gradient;
}
} // namespace

cairo_pattern_t* zunSkinPainter::linearGradient(double x0, double y0, double x1, double y1,
                                                std::initializer_list<zunGradientStop> stops)
{
    return withStops(cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

cairo_pattern_t* zunSkinPainter::radialGradient(double cx0, double cy0, double r0, double cx1, double cy1,
                                                double r1, std::initializer_list<zunGradientStop> stops)
{
    return withStops(cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops);
}

// The context takes its own reference, so dropping the caller's here keeps the pattern alive for
// as long as it is the source. This lets callers nest the creating call in the argument, but a
// pattern passed in must not be used again afterwards unless the caller holds another reference.
void zunSkinPainter::setGradient(cairo_t* cr, cairo_pattern_t* gradient)
{
    cairo_set_source(cr, gradient);
    cairo_pattern_destroy(gradient);
}

void zunSkinPainter::setColour(cairo_t* cr, const zunRgba& colour)
{
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
}

// Adds a closed outline to the path and leaves it there to fill, stroke or clip. The four arcs run
// clockwise from the top right corner, and cairo joins them with straight lines, which form the
// sides. The radius should be at most half the shorter side, or the arcs overlap.
void zunSkinPainter::roundedRect(cairo_t* cr, const zunSkinRect& rect, double radius)
{
    const double x0 = rect.x, y0 = rect.y, x1 = rect.right(), y1 = rect.bottom();
    // Without a new sub-path, a line would run from any current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - radius, y0 + radius, radius, -90 * degrees, 0);
    cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, 90 * degrees);
    cairo_arc(cr, x0 + radius, y1 - radius, radius, 90 * degrees, 180 * degrees);
    cairo_arc(cr, x0 + radius, y0 + radius, radius, 180 * degrees, 270 * degrees);
    cairo_close_path(cr);
}

void zunSkinPainter::fillDisc(cairo_t* cr, double centreX, double centreY, double radius,
                              const zunRgba& colour)
{
    cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
    setColour(cr, colour);
    cairo_fill(cr);
}

// Collects the lines in one path and strokes them once in the caller's source colour, so set that
// first. The line width stays at 1 afterwards. The pitch must be positive or the loop does not
// end. From y = 1.5 to yEnd = 10 with pitch 2 the lines lie at 1.5, 3.5, 5.5, 7.5 and 9.5.
void zunSkinPainter::hatch(cairo_t* cr, double x0, double x1, double y, double yEnd, double pitch)
{
    cairo_set_line_width(cr, 1);
    for (; y < yEnd; y += pitch)
    {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
    }
    cairo_stroke(cr);
}

// The picture depends on the order in which numbers are drawn from the noise: adding, removing or
// swapping a draw changes the streaks that follow it.
void zunSkinPainter::brushedTexture(cairo_t* cr, const zunSkinRect& area, uint32_t seed, double strength)
{
    zunSkinNoise noise(seed);
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Rows are 0.5 apart, as wide as the line, and start a quarter pixel in, so they meet without
    // overlapping.
    for (double y = area.y + 0.25; y < area.bottom(); y += 0.5)
    {
        // next() stays below 1, so the cast yields 0 to 3 and a row gets 3 to 6 streaks.
        const int streaks = 3 + static_cast<int>(noise.next() * 4);
        for (int i = 0; i < streaks; ++i)
        {
            // Streaks may start up to 60 pixels left of the area, so the left edge does not look
            // like a common starting line. The clip cuts off what sticks out.
            const double x = area.x + noise.between(-60, area.w);
            const double length = noise.between(20, 160);
            const bool light = noise.next() < 0.5;
            const double alpha = strength * noise.between(0.3, 1.0);
            cairo_set_source_rgba(cr, light ? 1.0 : 0.0, light ? 1.0 : 0.0, light ? 1.0 : 0.0, alpha);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + length, y);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// The shadow reaches one pixel past each side and two below the rectangle, so leave that much room
// around a plate.
void zunSkinPainter::plate(cairo_t* cr, const zunSkinRect& rect)
{
    constexpr double radius = 4;
    cairo_save(cr);
    // Drop shadow onto the frame below.
    roundedRect(cr, {rect.x - 1, rect.y, rect.w + 2, rect.h + 2}, radius + 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);

    roundedRect(cr, rect, radius);
    zunSkinPainter::setGradient(cr, zunSkinPainter::linearGradient(0, rect.y, 0, rect.bottom(),
                                                                   {{0.0, 0.196, 0.204, 0.220, 1},
                                                                    {0.5, 0.165, 0.172, 0.186, 1},
                                                                    {1.0, 0.133, 0.138, 0.150, 1}}));
    // Keeps the path so that the outline follows the same edge.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
    cairo_stroke(cr);

    // Bevel: a lit top edge fading down the sides, a shaded bottom edge.
    roundedRect(cr, {rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2}, radius - 1);
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::linearGradient(
                0, rect.y, 0, rect.bottom(),
                {{0.0, 1, 1, 1, 0.16}, {0.08, 1, 1, 1, 0.05}, {0.9, 1, 1, 1, 0.02}, {1.0, 0, 0, 0, 0.35}}));
    // Inset by 1 and one pixel wide, this stroke covers 0.5 to 1.5 pixels inside the edge, right
    // beside the dark outline, which ends at 0.5.
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The light disc is half a pixel low and reaches 5 below the centre, where the dark disc over it
// reaches 4.2, so a light sliver shows at the bottom but none at the top.
void zunSkinPainter::screw(cairo_t* cr, double centreX, double centreY, double slotDegrees)
{
    constexpr double radius = 3.5;
    cairo_save(cr);
    // Countersink: a dark ring with a lit lower rim.
    zunSkinPainter::fillDisc(cr, centreX, centreY + 0.5, radius + 1, {1, 1, 1, 0.07});
    zunSkinPainter::fillDisc(cr, centreX, centreY, radius + 0.7, {0, 0, 0, 0.7});

    cairo_arc(cr, centreX, centreY, radius, 0, 2 * M_PI);
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::radialGradient(
                centreX - 1.2, centreY - 1.4, 0.3, centreX, centreY, radius + 0.4,
                {{0.0, 0.62, 0.63, 0.65, 1}, {0.6, 0.36, 0.37, 0.39, 1}, {1.0, 0.20, 0.21, 0.22, 1}}));
    cairo_fill(cr);

    // Half the slot's length, 2.9 pixels, stays within the head. The line runs through the centre,
    // so turning it by 180 degrees looks the same.
    const double dx = std::cos(slotDegrees * degrees) * (radius - 0.6);
    const double dy = std::sin(slotDegrees * degrees) * (radius - 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, 1.1);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.06, 0.9);
    cairo_move_to(cr, centreX - dx, centreY - dy);
    cairo_line_to(cr, centreX + dx, centreY + dy);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void zunSkinPainter::tickRing(cairo_t* cr, double centreX, double centreY)
{
    constexpr int ticks = 11;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < ticks; ++i)
    {
        // Steps of 27 degrees: tick 0 at 135, tick 5 at 270 (straight up), tick 10 at 405. This is
        // the same scale as zunSkinKnob::pointerDegrees, so change both together or pointer and
        // ticks disagree.
        const double angle = (135.0 + 270.0 * i / (ticks - 1)) * degrees;
        // ticks / 2 is the true centre only while the count is odd.
        const bool major = i == 0 || i == ticks - 1 || i == ticks / 2;
        const double inner = major ? 22.0 : 23.0;
        const double outer = 25.5;
        cairo_set_line_width(cr, major ? 1.2 : 0.9);
        setColour(cr, major ? zunRgba{0.78, 0.79, 0.80, 0.95} : zunSkinColours::tick);
        cairo_move_to(cr, centreX + inner * std::cos(angle), centreY + inner * std::sin(angle));
        cairo_line_to(cr, centreX + outer * std::cos(angle), centreY + outer * std::sin(angle));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// With a whole y, the half-pixel offsets put the dark line on pixel row y and the light one on the
// row just below.
void zunSkinPainter::engravedRule(cairo_t* cr, double x0, double x1, double y)
{
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, zunSkinColours::rule);
    cairo_move_to(cr, x0, y + 0.5);
    cairo_line_to(cr, x1, y + 0.5);
    cairo_stroke(cr);
    setColour(cr, zunSkinColours::ruleLight);
    cairo_move_to(cr, x0, y + 1.5);
    cairo_line_to(cr, x1, y + 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

/*
 * Draws the fixed part of a band's screen into the background. The glass rectangle is worked out
 * from the band's controls, then bezel, pane, meter slot and knob marks are painted in that order,
 * because each covers part of what lies below, and the caption with its rule goes above. The
 * helpers change line width, cap and source freely; the save and restore in the public draw method
 * keep that from reaching the caller.
 */
#include "zunSkinScreen.h"

#include "zunSkinPainter.h"

#include <cmath>

namespace
{
constexpr double degrees = M_PI / 180.0;
constexpr double margin = 5;

// Fills the whole outer rectangle, three pixels larger than the glass on each side, and relies on
// the pane being painted over its middle afterwards.
void bezel(cairo_t* cr, const zunSkinRect& glass)
{
    // A recess: shaded above, lit below, around the glass.
    const zunSkinRect outer{glass.x - 3, glass.y - 3, glass.w + 6, glass.h + 6};
    zunSkinPainter::roundedRect(cr, outer, 4);
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::linearGradient(0, outer.y, 0, outer.bottom(),
                                           {{0.0, 0.055, 0.057, 0.062, 1}, {1.0, 0.235, 0.24, 0.255, 1}}));
    cairo_fill(cr);
    zunSkinPainter::roundedRect(cr, {outer.x + 0.5, outer.y + 0.5, outer.w - 1, outer.h - 1}, 3.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void glassPane(cairo_t* cr, const zunSkinRect& glass)
{
    zunSkinPainter::roundedRect(cr, glass, 2);
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::linearGradient(0, glass.y, 0, glass.bottom(),
                                           {{0.0, 0.030, 0.031, 0.034, 1}, {1.0, 0.052, 0.050, 0.052, 1}}));
    cairo_fill(cr);

    // The paints below cover everything inside the clip, so the clip keeps them within the pane's
    // rounded corners. The restore at the end lifts it again for the meter and knobs.
    cairo_save(cr);
    zunSkinPainter::roundedRect(cr, glass, 2);
    cairo_clip(cr);
    // Scanlines, one every two pixels.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.018);
    // hatch strokes with the current source, so the colour has to be set before it.
    zunSkinPainter::hatch(cr, glass.x, glass.right(), glass.y + 1.5, glass.bottom(), 2);
    // A faint red cast, as if from the lit display.
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::radialGradient(glass.centreX(), glass.bottom() + 20, 10, glass.centreX(),
                                           glass.bottom() + 20, glass.w * 0.7,
                                           {{0.0, 0.9, 0.05, 0.02, 0.05}, {1.0, 0.9, 0.05, 0.02, 0.0}}));
    // The glow's centre lies 20 pixels below the glass, so just its upper part shows. Outside the
    // larger circle the transparent last stop continues.
    cairo_paint(cr);
    // Inner shadow under the top edge, and a soft reflection across the upper half.
    zunSkinPainter::setGradient(cr,
                                zunSkinPainter::linearGradient(0, glass.y, 0, glass.y + 7,
                                                               {{0.0, 0, 0, 0, 0.8}, {1.0, 0, 0, 0, 0.0}}));
    // Below the first seven pixels the gradient stays transparent, so this paint darkens just the
    // top strip.
    cairo_paint(cr);
    // A slanted shape, 55% of the width at the top and 35% at the bottom, gives the reflection a
    // diagonal edge.
    cairo_move_to(cr, glass.x, glass.y);
    cairo_line_to(cr, glass.x + glass.w * 0.55, glass.y);
    cairo_line_to(cr, glass.x + glass.w * 0.35, glass.bottom());
    cairo_line_to(cr, glass.x, glass.bottom());
    cairo_close_path(cr);
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::linearGradient(glass.x, glass.y, glass.x + glass.w * 0.5, glass.bottom(),
                                           {{0.0, 1, 1, 1, 0.035}, {1.0, 1, 1, 1, 0.0}}));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The slot is a light rectangle with a dark one laid over it, leaving a one-pixel rim. The scale
// marks use the line width of 1 that hatch sets.
void meterSlot(cairo_t* cr, const zunSkinRect& meter)
{
    cairo_rectangle(cr, meter.x - 1, meter.y - 1, meter.w + 2, meter.h + 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_fill(cr);
    cairo_rectangle(cr, meter.x, meter.y, meter.w, meter.h);
    cairo_set_source_rgb(cr, 0.012, 0.012, 0.014);
    cairo_fill(cr);
    // Segment lines across the slot, and a scale of five marks to its right.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.035);
    zunSkinPainter::hatch(cr, meter.x, meter.right(), meter.y + 2.5, meter.bottom(), 3);
    for (int i = 0; i <= 4; ++i)
    {
        // Spreads the marks from the meter's bottom pixel row to its top one; floor plus 0.5
        // centres each on a row. For y = 58 and h = 31 they fall at 88.5, 80.5, 73.5, 65.5 and
        // 58.5, with the two end marks longer.
        const double y = std::floor(meter.bottom() - 1 - (meter.h - 1) * i / 4.0) + 0.5;
        const double length = (i == 0 || i == 4) ? 4 : 2.5;
        cairo_move_to(cr, meter.right() + 2, y);
        cairo_line_to(cr, meter.right() + 2 + length, y);
    }
    cairo_set_source_rgba(cr, 0.55, 0.56, 0.58, 0.55);
    cairo_stroke(cr);
}

void knobTravel(cairo_t* cr, const zunSkinRect& knob)
{
    // Marks at the two ends of the wedge's travel (135 and 45 degrees), just outside its outline.
    const double cx = knob.centreX(), cy = knob.centreY(), r = knob.w / 2 + 2.5;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.1);
    cairo_set_source_rgba(cr, 0.62, 0.63, 0.65, 0.55);
    // 405 is 45 degrees plus a full turn, written as the end of a 270 degree sweep from 135.
    for (double a : {135.0, 405.0})
    {
        const double ca = std::cos(a * degrees), sa = std::sin(a * degrees);
        cairo_move_to(cr, cx + (r - 1) * ca, cy + (r - 1) * sa);
        cairo_line_to(cr, cx + (r + 1.5) * ca, cy + (r + 1.5) * sa);
        cairo_stroke(cr);
    }
}
} // namespace

// Each edge comes from one chosen control: meter for the left, selector for the top, third label
// for the right, first label for the bottom. That holds while these are the outermost ones; if the
// layout moves another control past them, the glass no longer surrounds it. The HIGH screen gives
// x 211, y 52, width 194, height 51.
zunSkinRect zunSkinScreen::glass(const zunSkinLayout::Screen& screen)
{
    const double left = screen.meter.x - margin - 2;
    const double top = screen.selector.y - margin;
    const double right = screen.labels[2].right() + margin + 1;
    const double bottom = screen.labels[0].bottom() + margin;
    return {left, top, right - left, bottom - top};
}

void zunSkinScreen::draw(cairo_t* cr, const zunSkinText& text, const zunSkinLayout::Screen& screen)
{
    const zunSkinRect pane = glass(screen);
    cairo_save(cr);
    bezel(cr, pane);
    glassPane(cr, pane);
    meterSlot(cr, screen.meter);
    for (const zunSkinRect& knob : screen.knobs)
        knobTravel(cr, knob);

    // The caption sits above the bezel with an engraved rule running on to the right.
    const double baseline = pane.y - 7;
    text.draw(cr, screen.caption, pane.x, baseline, zunTextAlign::left, zunSkinStyles::caption);
    // Measured in the same style as it was drawn, so that the rule starts five pixels after the
    // caption whatever its length.
    const double captionEnd = pane.x + text.width(cr, screen.caption, zunSkinStyles::caption) + 5;
    zunSkinPainter::engravedRule(cr, captionEnd, pane.right(), baseline - 3);
    cairo_restore(cr);
}

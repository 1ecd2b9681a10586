/*
 * Paints one frame of the switch: first the recessed plate, then two rows that each hold a lamp
 * and a word. The flag picks the row that is lit, and both rows run through the same loop so they
 * stay alike. Sizes follow from the switch's rectangle in the layout, taken at origin 0, 0.
 */
#include "zunSkinModeSwitch.h"

#include "zunSkinLamp.h"
#include "zunSkinLayout.h"
#include "zunSkinPainter.h"

#include <algorithm>

void zunSkinModeSwitch::draw(cairo_t* cr, const zunSkinText& text, bool seriesLit)
{
    const zunSkinRect cell{0, 0, zunSkinLayout::modeSwitch.rect.w, zunSkinLayout::modeSwitch.rect.h};
    // For the 40 x 51 cell the plate is 37 x 46 at (1.5, 2.5), its right edge at 38.5.
    const zunSkinRect plate{cell.x + 1.5, cell.y + 2.5, cell.w - 3, cell.h - 5};
    cairo_save(cr);

    // Recessed plate: lit lower edge, dark face, a hairline between the two positions.
    zunSkinPainter::roundedRect(cr, {plate.x - 0.5, plate.y - 0.5, plate.w + 1, plate.h + 1.5}, 3.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_fill(cr);
    zunSkinPainter::roundedRect(cr, plate, 3);
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::linearGradient(0, plate.y, 0, plate.bottom(),
                                           {{0.0, 0.035, 0.036, 0.040, 1}, {1.0, 0.075, 0.077, 0.085, 1}}));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const double middle = plate.y + plate.h / 2;
    cairo_move_to(cr, plate.x + 4, middle);
    cairo_line_to(cr, plate.right() - 4, middle);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    cairo_stroke(cr);

    const char* words[2] = {"MULTI", "SERIES"};
    for (int row = 0; row < 2; ++row)
    {
        // Exactly one row is lit: row 1 when the flag is true, row 0 when it is false.
        const bool lit = (row == 1) == seriesLit;
        // Centres of the plate's upper and lower halves: 14 and 37, with the hairline at 25.5.
        const double centreY = plate.y + plate.h * (row == 0 ? 0.25 : 0.75);
        zunSkinLamp::draw(cr, plate.x + 6, centreY, 2.7, lit);
        const double level = lit ? 0.92 : 0.45;
        zunTextStyle style{7, true, 0.2, level, level, level, 1.0};
        // The text runs from just right of the lamp to the plate's inner edge, squeezed if it must be.
        const double textLeft = plate.x + 11;
        const double room = plate.right() - 2 - textLeft;
        // The room is 38.5 - 2 - 12.5 = 24 pixels. A word measuring 30 gets scale 0.8; the cap of
        // 1 keeps a short word from being stretched.
        style.widthScale = std::min(1.0, room / text.width(cr, words[row], style));
        text.draw(cr, words[row], textLeft, centreY + 2.5, zunTextAlign::left, style);
    }
    cairo_restore(cr);
}

/*
 * Draws all eight names for one selector frame, lighting the cell whose index equals the given
 * position; a position outside 0 to 7 lights none. Each cell is drawn under its own clip, which is
 * dropped before the next, and no background is painted, so the canvas keeps what it had
 * elsewhere.
 */
#include "zunSkinSelector.h"

#include "zunSkinLayout.h"
#include "zunSkinPainter.h"

#include <algorithm>

void zunSkinSelector::drawFrame(cairo_t* cr, const zunSkinText& text, int position)
{
    using namespace zunSkinLayout;
    cairo_save(cr);
    for (int p = 0; p < selectorPositions; ++p)
    {
        // Integer division gives the column and the remainder the row: p = 6 is column 1, row 2,
        // so the cell starts at (25, 16).
        const double x = (p / selectorRows) * selectorCellWidth;
        const double y = (p % selectorRows) * selectorCellHeight;
        const bool lit = p == position;
        cairo_save(cr);
        // Keeps a name or highlight from spilling into the neighbouring cell.
        cairo_rectangle(cr, x, y, selectorCellWidth, selectorCellHeight);
        cairo_clip(cr);
        if (lit)
        {
            zunSkinPainter::roundedRect(cr, {x + 0.5, y + 0.5, selectorCellWidth - 1, selectorCellHeight - 1},
                                        1.5);
            cairo_set_source_rgba(cr, 0.85, 0.04, 0.02, 0.38);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 1.0, 0.15, 0.08, 0.55);
            cairo_set_line_width(cr, 0.5);
            cairo_stroke(cr);
        }
        zunTextStyle style{7, true, 0.15, 0.52, 0.53, 0.55, 0.95};
        if (lit)
        {
            style.red = 1.0;
            style.green = 0.22;
            style.blue = 0.14;
            style.alpha = 1.0;
        }
        // Long names are squeezed to fit the cell, never shrunk below the 7 px em.
        const double room = selectorCellWidth - 2;
        const double natural = text.width(cr, engineNames[p], style);
        // The room is 23 pixels, so a name 46 wide is squeezed to half its width; the cap of 1
        // leaves shorter names unstretched.
        style.widthScale = std::min(1.0, room / natural);
        text.draw(cr, engineNames[p], x + selectorCellWidth / 2, y + 6.5, zunTextAlign::centre, style);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

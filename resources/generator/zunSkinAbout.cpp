/*
 * Paints the about card in layers, from a dark ground through plate, texture and screws to the
 * lettering and a sample knob, each over what came before. The card sits at the origin and takes
 * only its size from the layout, so it is meant for a canvas of its own, not the window's.
 */
#include "zunSkinAbout.h"

#include "zunSkinKnob.h"
#include "zunSkinLayout.h"
#include "zunSkinPainter.h"

void zunSkinAbout::draw(cairo_t* cr, const zunSkinText& text)
{
    const zunSkinRect& shown = zunSkinLayout::splashShown;
    const zunSkinRect card{0, 0, shown.w, shown.h};
    const double centre = card.centreX();
    cairo_save(cr);

    cairo_set_source_rgb(cr, 0.03, 0.03, 0.035);
    // cairo_paint covers the whole clip, not just the card, so nothing drawn earlier on this
    // context shows through.
    cairo_paint(cr);
    zunSkinPainter::plate(cr, card);
    zunSkinPainter::brushedTexture(cr, card, 0x5eed5u, 0.028);
    zunSkinPainter::screw(cr, 9, 9, 40);
    zunSkinPainter::screw(cr, card.w - 9, 9, 125);
    zunSkinPainter::screw(cr, 9, card.h - 9, 80);
    zunSkinPainter::screw(cr, card.w - 9, card.h - 9, 15);

    const zunTextStyle wordmark{24, true, 3.0, 0.88, 0.88, 0.89, 1.0};
    const zunTextStyle engraving{24, true, 3.0, 0, 0, 0, 0.6};
    // The dark copy sits one pixel higher and goes first, so its upper edge shows above the light
    // letters, like a cut.
    text.draw(cr, "FERROVOX", centre + 1.5, 51, zunTextAlign::centre, engraving);
    text.draw(cr, "FERROVOX", centre + 1.5, 52, zunTextAlign::centre, wordmark);
    cairo_rectangle(cr, centre - 30, 60, 60, 2);
    zunSkinPainter::setColour(cr, zunSkinColours::accent);
    cairo_fill(cr);
    text.draw(cr, "THREE-BAND DISTORTION", centre, 77, zunTextAlign::centre, zunSkinStyles::caption);

    zunSkinPainter::tickRing(cr, centre, 125);
    zunSkinKnob::draw(cr, centre, 125, zunSkinKnob::pointerDegrees(0.75));

    const zunTextStyle line{9, false, 0.4, 0.80, 0.80, 0.80, 1.0};
    text.draw(cr, "Version 1.0.0", centre, 178, zunTextAlign::centre, line);
    text.draw(cr, "Velkaro, Inc.", centre, 192, zunTextAlign::centre, {9, true, 0.4, 0.86, 0.86, 0.87, 1.0});
    text.draw(cr, "VST 2.4 effect for Linux", centre, 206, zunTextAlign::centre,
              {7.5, false, 0.4, 0.56, 0.57, 0.59, 1.0});

    zunSkinPainter::engravedRule(cr, 24, card.w - 24, 222);
    text.draw(cr, "Click to close", centre, 238, zunTextAlign::centre,
              {7.5, false, 0.5, 0.56, 0.57, 0.59, 1.0});
    cairo_restore(cr);
}

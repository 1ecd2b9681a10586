/*
 * Paints the fixed part of the window, from which the control images later copy their ground.
 * Control positions come from zunSkinLayout, while the three plates are set here. draw works from
 * the bottom up: base, plates, texture, light, screws, screens, then lettering, so the texture and
 * the shading never dull a name or caption. Each helper paints straight onto the shared context
 * and relies on the layers beneath being finished.
 */
#include "zunSkinBackground.h"

#include "zunSkinLayout.h"
#include "zunSkinPainter.h"
#include "zunSkinScreen.h"

#include <array>

namespace
{
using zunSkinLayout::bitmapKnobs;

// Across, the plates cover 8 to 200, 204 to 412 and 416 to 603, which leaves gaps of 4 between
// them.
constexpr zunSkinRect leftPlate{8, 6, 192, 323};
constexpr zunSkinRect middlePlate{204, 6, 208, 323};
constexpr zunSkinRect rightPlate{416, 6, 187, 323};
constexpr std::array<zunSkinRect, 3> plates{leftPlate, middlePlate, rightPlate};

/// A caption centred over a group spanning x0..x1, with engraved rules filling the space either side.
void groupCaption(cairo_t* cr, const zunSkinText& text, const char* caption, double x0, double x1,
                  double baseline)
{
    const double centre = (x0 + x1) / 2;
    const double half = text.width(cr, caption, zunSkinStyles::caption) / 2;
    text.draw(cr, caption, centre, baseline, zunTextAlign::centre, zunSkinStyles::caption);
    const double ruleY = baseline - 3;
    // Both sides are alike, so one test serves for two rules, and a rule of 2 pixels or less is
    // left out. Over a span of 0 to 67, a caption 50 wide leaves 33.5 - 25 - 4 = 4.5 and gets
    // rules; one 60 wide leaves -0.5 and gets none.
    if (centre - half - 4 > x0 + 2)
    {
        zunSkinPainter::engravedRule(cr, x0, centre - half - 4, ruleY);
        zunSkinPainter::engravedRule(cr, centre + half + 4, x1, ruleY);
    }
}

void base(cairo_t* cr)
{
    const zunSkinRect& w = zunSkinLayout::window;
    zunSkinPainter::setGradient(
        cr, zunSkinPainter::linearGradient(0, 0, 0, w.h,
                                           {{0.0, 0.105, 0.108, 0.118, 1}, {1.0, 0.070, 0.072, 0.080, 1}}));
    cairo_paint(cr);
}

void lightFalloff(cairo_t* cr)
{
    const zunSkinRect& w = zunSkinLayout::window;
    // The light's centre lies 120 above the top edge, so the top middle is brightest and the tint
    // passes from faint white to faint black further out. At the top middle the gradient stands at
    // (120 - 40) / (520 - 40) = 1/6.
    zunSkinPainter::setGradient(cr, zunSkinPainter::radialGradient(
                                        w.centreX(), -120, 40, w.centreX(), -120, 520,
                                        {{0.0, 1, 1, 1, 0.07}, {0.6, 1, 1, 1, 0.015}, {1.0, 0, 0, 0, 0.12}}));
    cairo_paint(cr);
}

void screws(cairo_t* cr)
{
    // Four angles for each plate, taken in the order of the plates; a fourth plate would need four
    // more, or the index runs past the end.
    constexpr std::array<double, 12> slots{30, 75, 120, 10, 160, 55, 95, 140, 20, 65, 110, 170};
    int i = 0;
    for (const zunSkinRect& plate : plates)
    {
        const double inset = 7.5;
        zunSkinPainter::screw(cr, plate.x + inset, plate.y + inset, slots[i++]);
        zunSkinPainter::screw(cr, plate.right() - inset, plate.y + inset, slots[i++]);
        zunSkinPainter::screw(cr, plate.x + inset, plate.bottom() - inset, slots[i++]);
        zunSkinPainter::screw(cr, plate.right() - inset, plate.bottom() - inset, slots[i++]);
    }
}

void knobsAndNames(cairo_t* cr, const zunSkinText& text)
{
    for (const zunSkinPlace& knob : bitmapKnobs)
    {
        zunSkinPainter::tickRing(cr, knob.rect.centreX(), knob.rect.centreY());
        text.draw(cr, knob.name, knob.rect.centreX(), knob.rect.bottom() + 8, zunTextAlign::centre,
                  zunSkinStyles::name);
    }
    for (const zunSkinPlace& lamp : zunSkinLayout::bandLamps)
        text.draw(cr, lamp.name, lamp.rect.centreX(), lamp.rect.bottom() + 9, zunTextAlign::centre,
                  zunSkinStyles::name);
}

void captions(cairo_t* cr, const zunSkinText& text)
{
    // Groups are found by position in the layout's arrays, so reordering those arrays would put
    // captions over the wrong controls. Moving a control moves its caption with it.
    const zunSkinRect& hiXover = bitmapKnobs[0].rect;
    const zunSkinRect& hiGain = bitmapKnobs[2].rect;
    const zunSkinRect& freq = bitmapKnobs[5].rect;
    const zunSkinRect& compress = bitmapKnobs[7].rect;
    const zunSkinRect& input = bitmapKnobs[8].rect;
    const zunSkinRect& hiLamp = zunSkinLayout::bandLamps[0].rect;
    const zunSkinRect& mode = zunSkinLayout::modeSwitch.rect;

    groupCaption(cr, text, "CROSSOVER", hiXover.x - 6, hiXover.right() + 6, hiXover.y - 8);
    groupCaption(cr, text, "BANDS", hiGain.x, hiLamp.right(), hiGain.y - 12);
    groupCaption(cr, text, "MODE", mode.x - 6, mode.right() + 6, mode.y - 4);
    groupCaption(cr, text, "FILTER", freq.x - 6, freq.right() + 6, freq.y - 12);
    groupCaption(cr, text, "COMPRESSOR", compress.x - 10, compress.right() + 10, compress.y - 7);
    groupCaption(cr, text, "LEVEL", input.x - 6, input.right() + 6, input.y - 8);
    // The middle plate's head says what the product is.
    zunTextStyle tagline = zunSkinStyles::caption;
    tagline.trackingPx = 2.2;
    text.draw(cr, "THREE-BAND DISTORTION", middlePlate.centreX(), middlePlate.y + 21, zunTextAlign::centre,
              tagline);
}

void logo(cairo_t* cr, const zunSkinText& text)
{
    const zunSkinRect& area = zunSkinLayout::splashTrigger;
    const double centre = rightPlate.centreX();
    const double baseline = area.y + 21;
    const zunTextStyle wordmark{15, true, 2.4, 0.86, 0.86, 0.87, 1.0};
    const zunTextStyle engraving{15, true, 2.4, 0, 0, 0, 0.6};
    const zunTextStyle vendor{7.5, false, 0.6, 0.55, 0.56, 0.58, 1.0};
    // Measured in the wordmark's own style, so the bar keeps clear: its right edge is at centre -
    // half - 5 and the letters start near centre - half + 2, a gap of about 7.
    const double half = text.width(cr, "FERROVOX", wordmark) / 2;
    // The mark: a red bar as tall as the capitals, left of the wordmark.
    cairo_rectangle(cr, centre - half - 8, baseline - 11, 3, 11);
    zunSkinPainter::setColour(cr, zunSkinColours::accent);
    cairo_fill(cr);
    // The wordmark, engraved: a dark copy one pixel up, then the letters.
    text.draw(cr, "FERROVOX", centre + 2, baseline - 1, zunTextAlign::centre, engraving);
    text.draw(cr, "FERROVOX", centre + 2, baseline, zunTextAlign::centre, wordmark);
    text.draw(cr, "Velkaro, Inc.", centre + 2, baseline + 9.5, zunTextAlign::centre, vendor);
}
} // namespace

void zunSkinBackground::draw(cairo_t* cr, const zunSkinText& text)
{
    cairo_save(cr);
    base(cr);
    for (const zunSkinRect& plate : plates)
        zunSkinPainter::plate(cr, plate);
    // The grain runs over plates and gaps alike, and the light goes on after it so that it shades
    // the grain too.
    zunSkinPainter::brushedTexture(cr, zunSkinLayout::window, 0x46e2a1u, 0.028);
    lightFalloff(cr);
    screws(cr);
    for (const zunSkinLayout::Screen& screen : zunSkinLayout::screens)
        zunSkinScreen::draw(cr, text, screen);
    knobsAndNames(cr, text);
    captions(cr, text);
    logo(cr, text);
    cairo_restore(cr);
}

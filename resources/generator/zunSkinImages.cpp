/*
 * Builds the skin images from one background, drawn in the constructor because the opaque strips
 * copy pieces of it later. A strip stacks its frames downwards: stripOverBackground fills each
 * with the same piece, then the caller draws the control's state on top. The selector and the
 * about card skip that step, the first starting transparent and the second painting its own
 * ground. The object keeps the text by reference, so that must outlive it.
 */
#include "zunSkinImages.h"

#include "zunSkinAbout.h"
#include "zunSkinBackground.h"
#include "zunSkinKnob.h"
#include "zunSkinLamp.h"
#include "zunSkinModeSwitch.h"
#include "zunSkinSelector.h"

namespace
{
// Cuts off any fraction, so layout sizes need to be whole numbers: 55.9 would give 55.
int whole(double logical)
{
    return static_cast<int>(logical);
}
} // namespace

zunSkinImages::zunSkinImages(const zunSkinText& text, int scale)
    : text(text), scale(scale),
      backgroundCanvas(std::make_unique<zunSkinCanvas>(
          whole(zunSkinLayout::window.w), whole(zunSkinLayout::window.h), scale, zunSkinCanvas::Kind::opaque))
{
    zunSkinBackground::draw(backgroundCanvas->context(), text);
}

std::unique_ptr<zunSkinCanvas> zunSkinImages::stripOverBackground(const zunSkinRect& rect, int frames) const
{
    auto strip = std::make_unique<zunSkinCanvas>(whole(rect.w), whole(rect.h) * frames, scale,
                                                 zunSkinCanvas::Kind::opaque);
    // Frame k starts at k * rect.h: for a height of 55, frame 2 is at 110.
    for (int frame = 0; frame < frames; ++frame)
        strip->copyFrom(*backgroundCanvas, rect.x, rect.y, 0, frame * rect.h, rect.w, rect.h);
    return strip;
}

std::unique_ptr<zunSkinCanvas> zunSkinImages::knobStrip(const zunSkinPlace& knob) const
{
    auto strip = stripOverBackground(knob.rect, zunSkinLayout::knobFrames);
    cairo_t* cr = strip->context();
    for (int frame = 0; frame < zunSkinLayout::knobFrames; ++frame)
    {
        // Dividing by one less than the count puts the last frame at exactly 1: of 33 frames,
        // frame 16 is 16 / 32 = 0.5. The cast avoids an integer division, which would give 0 until
        // the last.
        const double value = static_cast<double>(frame) / (zunSkinLayout::knobFrames - 1);
        zunSkinKnob::draw(cr, knob.rect.w / 2, frame * knob.rect.h + knob.rect.h / 2,
                          zunSkinKnob::pointerDegrees(value));
    }
    return strip;
}

std::unique_ptr<zunSkinCanvas> zunSkinImages::bandLamp(const zunSkinPlace& lamp) const
{
    auto strip = stripOverBackground(lamp.rect, 2);
    cairo_t* cr = strip->context();
    for (int frame = 0; frame < 2; ++frame)
        zunSkinLamp::draw(cr, lamp.rect.w / 2, frame * lamp.rect.h + lamp.rect.h / 2, 7.5, frame == 1);
    return strip;
}

std::unique_ptr<zunSkinCanvas> zunSkinImages::modeSwitch() const
{
    const zunSkinRect& rect = zunSkinLayout::modeSwitch.rect;
    auto strip = stripOverBackground(rect, 2);
    cairo_t* cr = strip->context();
    for (int frame = 0; frame < 2; ++frame)
    {
        // Saved and restored for each frame, or the shifts would add up.
        cairo_save(cr);
        cairo_translate(cr, 0, frame * rect.h);
        zunSkinModeSwitch::draw(cr, text, frame == 1);
        cairo_restore(cr);
    }
    return strip;
}

std::unique_ptr<zunSkinCanvas> zunSkinImages::selector() const
{
    const zunSkinRect& rect = zunSkinLayout::screens[0].selector;
    auto strip =
        std::make_unique<zunSkinCanvas>(whole(rect.w), whole(rect.h) * zunSkinLayout::selectorPositions,
                                        scale, zunSkinCanvas::Kind::withAlpha);
    cairo_t* cr = strip->context();
    for (int frame = 0; frame < zunSkinLayout::selectorPositions; ++frame)
    {
        cairo_save(cr);
        cairo_translate(cr, 0, frame * rect.h);
        zunSkinSelector::drawFrame(cr, text, frame);
        cairo_restore(cr);
    }
    return strip;
}

std::unique_ptr<zunSkinCanvas> zunSkinImages::about() const
{
    const zunSkinRect& shown = zunSkinLayout::splashShown;
    auto card =
        std::make_unique<zunSkinCanvas>(whole(shown.w), whole(shown.h), scale, zunSkinCanvas::Kind::opaque);
    zunSkinAbout::draw(card->context(), text);
    return card;
}

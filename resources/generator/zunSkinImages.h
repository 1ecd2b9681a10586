#pragma once
// Draws every skin image at one scale. The background is drawn once; each knob strip frame, lamp and
// mode switch frame starts from the piece of that background under its control, so the opaque control
// images blend seamlessly into the window.
#include "zunSkinCanvas.h"
#include "zunSkinLayout.h"
#include "zunSkinText.h"

#include <memory>

class zunSkinImages
{
public:
    zunSkinImages(const zunSkinText& text, int scale);

    const zunSkinCanvas& background() const { return *backgroundCanvas; }
    /// 33 frames of 55 x 55, frame k the knob at value k / 32.
    std::unique_ptr<zunSkinCanvas> knobStrip(const zunSkinPlace& knob) const;
    /// Frame 0 dark, frame 1 lit.
    std::unique_ptr<zunSkinCanvas> bandLamp(const zunSkinPlace& lamp) const;
    /// Frame 0 "MULTI" lit, frame 1 "SERIES" lit.
    std::unique_ptr<zunSkinCanvas> modeSwitch() const;
    /// Eight frames, frame k lighting position k; RGBA.
    std::unique_ptr<zunSkinCanvas> selector() const;
    std::unique_ptr<zunSkinCanvas> about() const;

private:
    /// A canvas of `frames` frames of the control's size, each starting from the background under it.
    std::unique_ptr<zunSkinCanvas> stripOverBackground(const zunSkinRect& rect, int frames) const;

    const zunSkinText& text;
    int scale;
    std::unique_ptr<zunSkinCanvas> backgroundCanvas;
};

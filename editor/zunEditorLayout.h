#pragma once
// The editor's layout: every view it creates, in creation order (later ones lie on top), with its
// rectangle in window pixels, its tag and its skin image; and the three bands' engine displays. Tags
// below 26 are parameter indices; 27-35 are the knob labels, 36-38 the meters, 39 the splash view.

#include "controls/CColor.h"
#include "controls/CRect.h"

#include <cstdint>

enum class zunViewKind
{
    bitmapKnob,  // the toolkit's strip knob, 33 frames of 55 x 55
    movieButton, // two-frame button, "on" above 0.5
    vectorKnob,  // engine knob drawn as a wedge
    selector,    // engine type grid of 2 x 4 cells
    label,       // knob label in the bitmap font
    meter        // band level bar
};

struct zunLayoutRow
{
    zunViewKind kind;
    CRect rect;
    int32_t tag;
    int32_t bitmapId; // the "PNG" resource, 0 for views drawn without one
};

namespace zunEditorLayout
{
constexpr int32_t kBackgroundId = 10000;
constexpr int32_t kSelectorId = 10015;
constexpr int32_t kSplashId = 10016;
constexpr int32_t kSplashTag = 39;
/// The logo area that opens the splash image, and where the image is shown.
constexpr CRect kSplashTrigger{419, 299, 609, 334};
constexpr CRect kSplashDisplay{206, 40, 410, 296};

constexpr CColor kKnobActiveOutline{255, 0, 0, 175};
constexpr CColor kKnobActiveFill{255, 0, 0, 90};
constexpr CColor kKnobInactiveOutline{255, 0, 0, 80};
constexpr CColor kKnobInactiveFill{255, 0, 0, 25};
constexpr CColor kMeterColour{255, 0, 0, 90};
/// Label opacity beside an active and an inactive knob.
constexpr uint8_t kLabelActiveAlpha = 175;
constexpr uint8_t kLabelInactiveAlpha = 80;
/// Centred label text.
constexpr int16_t kLabelAlignment = 1;

constexpr zunLayoutRow kViews[] = {
    {zunViewKind::bitmapKnob, {25, 106, 80, 161}, 0, 10001},
    {zunViewKind::bitmapKnob, {25, 189, 80, 244}, 1, 10002},
    {zunViewKind::bitmapKnob, {97, 57, 152, 112}, 2, 10003},
    {zunViewKind::bitmapKnob, {97, 144, 152, 199}, 3, 10004},
    {zunViewKind::bitmapKnob, {97, 235, 152, 290}, 4, 10005},
    {zunViewKind::bitmapKnob, {451, 57, 506, 112}, 21, 10006},
    {zunViewKind::bitmapKnob, {451, 144, 506, 199}, 22, 10007},
    {zunViewKind::bitmapKnob, {451, 235, 506, 290}, 25, 10008},
    {zunViewKind::bitmapKnob, {523, 106, 578, 161}, 23, 10009},
    {zunViewKind::bitmapKnob, {523, 189, 578, 244}, 24, 10010},
    {zunViewKind::movieButton, {34, 273, 74, 324}, 8, 10011},
    {zunViewKind::movieButton, {161, 65, 191, 95}, 5, 10012},
    {zunViewKind::movieButton, {161, 152, 191, 182}, 6, 10013},
    {zunViewKind::movieButton, {161, 243, 191, 273}, 7, 10014},
    {zunViewKind::vectorKnob, {299, 60, 326, 87}, 9, 0},
    {zunViewKind::vectorKnob, {334, 60, 361, 87}, 10, 0},
    {zunViewKind::vectorKnob, {369, 60, 396, 87}, 11, 0},
    {zunViewKind::vectorKnob, {299, 154, 326, 181}, 13, 0},
    {zunViewKind::vectorKnob, {334, 154, 361, 181}, 14, 0},
    {zunViewKind::vectorKnob, {369, 154, 396, 181}, 15, 0},
    {zunViewKind::vectorKnob, {299, 247, 326, 274}, 17, 0},
    {zunViewKind::vectorKnob, {334, 247, 361, 274}, 18, 0},
    {zunViewKind::vectorKnob, {369, 247, 396, 274}, 19, 0},
    {zunViewKind::selector, {237, 57, 288, 90}, 12, kSelectorId},
    {zunViewKind::selector, {237, 151, 288, 184}, 16, kSelectorId},
    {zunViewKind::selector, {237, 244, 288, 277}, 20, kSelectorId},
    {zunViewKind::label, {296, 91, 329, 98}, 27, 0},
    {zunViewKind::label, {331, 91, 364, 98}, 28, 0},
    {zunViewKind::label, {366, 91, 399, 98}, 29, 0},
    {zunViewKind::label, {296, 185, 329, 192}, 30, 0},
    {zunViewKind::label, {331, 185, 364, 192}, 31, 0},
    {zunViewKind::label, {366, 185, 399, 192}, 32, 0},
    {zunViewKind::label, {296, 278, 329, 285}, 33, 0},
    {zunViewKind::label, {331, 278, 364, 285}, 34, 0},
    {zunViewKind::label, {366, 278, 399, 285}, 35, 0},
    {zunViewKind::meter, {218, 58, 225, 89}, 36, 0},
    {zunViewKind::meter, {218, 152, 225, 183}, 37, 0},
    {zunViewKind::meter, {218, 245, 225, 276}, 38, 0},
};

/// One band's engine display: its three engine knobs (consecutive parameters), its type parameter,
/// the labels beneath the knobs (consecutive tags) and its meter.
struct Band
{
    int32_t firstKnob;
    int32_t typeIndex;
    int32_t firstLabelTag;
    int32_t meterTag;
};
constexpr int kKnobsPerBand = 3;
constexpr int kNumBands = 3;
constexpr Band kHighBand{9, 12, 27, 36};
constexpr Band kMidBand{13, 16, 30, 37};
constexpr Band kLowBand{17, 20, 33, 38};
/// The order in which open refreshes the engine displays.
constexpr Band kBandOrder[kNumBands] = {kLowBand, kMidBand, kHighBand};
constexpr int32_t kFirstLabelTag = 27;
constexpr int kNumLabels = 9;
} // namespace zunEditorLayout

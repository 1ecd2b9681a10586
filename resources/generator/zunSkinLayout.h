#pragma once
// Where every control of the editor sits, in logical window pixels (the 610 x 335 layout), and the
// names the skin prints beside them. The generator draws the background around these rectangles and
// cuts each control's own image out of the same drawing, so both must agree with the editor's layout.
#include <array>
#include <cstdint>

struct zunSkinRect
{
    double x, y, w, h;
    constexpr double right() const { return x + w; }
    constexpr double bottom() const { return y + h; }
    constexpr double centreX() const { return x + w / 2; }
    constexpr double centreY() const { return y + h / 2; }
};

/// A skin control: its resource id, its rectangle in the window and the name printed beside it.
struct zunSkinPlace
{
    int32_t resourceId;
    zunSkinRect rect;
    const char* name;
};

namespace zunSkinLayout
{
inline constexpr zunSkinRect window{0, 0, 610, 335};
inline constexpr double knobSize = 55;
inline constexpr int knobFrames = 33;

inline constexpr std::array<zunSkinPlace, 10> bitmapKnobs{{
    {10001, {25, 106, 55, 55}, "HI XOVER"},
    {10002, {25, 189, 55, 55}, "LO XOVER"},
    {10003, {97, 57, 55, 55}, "HI GAIN"},
    {10004, {97, 144, 55, 55}, "MID GAIN"},
    {10005, {97, 235, 55, 55}, "LO GAIN"},
    {10006, {451, 57, 55, 55}, "FREQ"},
    {10007, {451, 144, 55, 55}, "RESO"},
    {10008, {451, 235, 55, 55}, "COMPRESS"},
    {10009, {523, 106, 55, 55}, "INPUT"},
    {10010, {523, 189, 55, 55}, "OUTPUT"},
}};

inline constexpr zunSkinPlace modeSwitch{10011, {34, 273, 40, 51}, "MODE"};
inline constexpr std::array<zunSkinPlace, 3> bandLamps{{
    {10012, {161, 65, 30, 30}, "HI ON"},
    {10013, {161, 152, 30, 30}, "MID ON"},
    {10014, {161, 243, 30, 30}, "LO ON"},
}};

inline constexpr int32_t selectorId = 10015;
inline constexpr int32_t aboutId = 10016;
inline constexpr int32_t backgroundId = 10000;

/// One engine screen per band, high on top: the band's meter, type selector, three vector knobs and
/// their label views (drawn at run time over the screen's glass).
struct Screen
{
    const char* caption;
    zunSkinRect meter;
    zunSkinRect selector;
    std::array<zunSkinRect, 3> knobs;
    std::array<zunSkinRect, 3> labels;
};

inline constexpr std::array<Screen, 3> screens{{
    {"HIGH",
     {218, 58, 7, 31},
     {237, 57, 51, 33},
     {{{299, 60, 27, 27}, {334, 60, 27, 27}, {369, 60, 27, 27}}},
     {{{296, 91, 33, 7}, {331, 91, 33, 7}, {366, 91, 33, 7}}}},
    {"MID",
     {218, 152, 7, 31},
     {237, 151, 51, 33},
     {{{299, 154, 27, 27}, {334, 154, 27, 27}, {369, 154, 27, 27}}},
     {{{296, 185, 33, 7}, {331, 185, 33, 7}, {366, 185, 33, 7}}}},
    {"LOW",
     {218, 245, 7, 31},
     {237, 244, 51, 33},
     {{{299, 247, 27, 27}, {334, 247, 27, 27}, {369, 247, 27, 27}}},
     {{{296, 278, 33, 7}, {331, 278, 33, 7}, {366, 278, 33, 7}}}},
}};

inline constexpr int selectorPositions = 8;
inline constexpr int selectorRows = 4;
inline constexpr double selectorCellWidth = 25;
inline constexpr double selectorCellHeight = 8;
inline constexpr std::array<const char*, 8> engineNames{"THRU", "FUZZ", "SATURATE", "DISTORT",
                                                        "CLIP", "WARP", "DEGRADE",  "RINGMOD"};

/// The logo area: a click here opens the about image, which is shown over the middle column.
inline constexpr zunSkinRect splashTrigger{419, 299, 190, 35};
inline constexpr zunSkinRect splashShown{206, 40, 204, 256};
} // namespace zunSkinLayout

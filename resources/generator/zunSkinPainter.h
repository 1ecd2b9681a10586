#pragma once
// Drawing pieces shared by the skin images: colours, rounded rectangles, the brushed iron texture,
// raised plates, screws and the tick ring printed around a large knob. All coordinates are logical
// pixels of the context's user space.
#include "zunSkinLayout.h"

#include <cairo.h>
#include <cstdint>
#include <initializer_list>

struct zunRgba
{
    double red, green, blue, alpha;
};

namespace zunSkinColours
{
inline constexpr zunRgba name{0.80, 0.80, 0.80, 1.0};    ///< control names, #cccccc
inline constexpr zunRgba caption{0.56, 0.57, 0.59, 1.0}; ///< section captions
inline constexpr zunRgba rule{0.0, 0.0, 0.0, 0.45};      ///< engraved caption rules
inline constexpr zunRgba ruleLight{1.0, 1.0, 1.0, 0.06}; ///< the lit lower edge of an engraving
inline constexpr zunRgba accent{0.93, 0.10, 0.07, 1.0};  ///< the one accent colour
inline constexpr zunRgba tick{0.62, 0.63, 0.65, 0.85};   ///< knob scale ticks
} // namespace zunSkinColours

/// A colour stop of a gradient: offset 0..1 along it, then the colour.
struct zunGradientStop
{
    double offset, red, green, blue, alpha;
};

class zunSkinPainter
{
public:
    /// New gradients from (x0, y0) to (x1, y1), and between two circles; the caller owns the pattern.
    static cairo_pattern_t* linearGradient(double x0, double y0, double x1, double y1,
                                           std::initializer_list<zunGradientStop> stops);
    static cairo_pattern_t* radialGradient(double cx0, double cy0, double r0, double cx1, double cy1,
                                           double r1, std::initializer_list<zunGradientStop> stops);
    /// Makes `gradient` the source and drops the caller's reference to it.
    static void setGradient(cairo_t* cr, cairo_pattern_t* gradient);

    static void setColour(cairo_t* cr, const zunRgba& colour);
    static void roundedRect(cairo_t* cr, const zunSkinRect& rect, double radius);
    static void fillDisc(cairo_t* cr, double centreX, double centreY, double radius, const zunRgba& colour);
    /// One-pixel horizontal lines from x0 to x1, the first at y, then every `pitch` pixels while below yEnd.
    static void hatch(cairo_t* cr, double x0, double x1, double y, double yEnd, double pitch);

    /// Fine horizontal streaks of lighter and darker iron over `area`, from a fixed seed.
    static void brushedTexture(cairo_t* cr, const zunSkinRect& area, uint32_t seed, double strength);

    /// A raised iron plate: graphite fill lit from above, a dark outline and bevelled edges.
    static void plate(cairo_t* cr, const zunSkinRect& rect);

    /// A recessed slot-head screw of radius 3.5 at the centre, the slot turned by `slotDegrees`.
    static void screw(cairo_t* cr, double centreX, double centreY, double slotDegrees);

    /// The scale printed around a 55 x 55 knob: 11 ticks over 270 degrees from lower left (the knob's
    /// minimum) to lower right, the end and centre ticks longer.
    static void tickRing(cairo_t* cr, double centreX, double centreY);

    /// An engraved horizontal line from x0 to x1 at y (dark groove with a lit lower edge).
    static void engravedRule(cairo_t* cr, double x0, double x1, double y);
};

#pragma once
// The editor's zoom: 1 (the 610 x 335 window) or 2 (every pixel doubled, the art drawn at twice the
// size). The host's scale factor wins when the host sent one, else the user's saved choice, else 1;
// the desktop's DPI is never consulted. Pure functions, any thread.

#include <cstdint>

class zunZoom final
{
public:
    static constexpr int kNone = 0; // no zoom given
    static constexpr int kSmallest = 1;
    static constexpr int kLargest = 2;

    /// Whether effVendorSpecific's index and value carry a host's scale factor (in opt): index 'PreS',
    /// or value 'AeCs', the two forms hosts send.
    static bool isScaleMessage(int32_t index, intptr_t value) noexcept;
    /// The zoom of a host's scale factor, rounded to the nearest whole zoom and limited to 1..2; kNone
    /// for a factor that is not a positive finite number.
    static int fromScaleFactor(float factor) noexcept;
    /// The zoom in effect: hostZoom when it is not kNone, else userZoom.
    static int effective(int hostZoom, int userZoom) noexcept
    {
        return hostZoom != kNone ? hostZoom : userZoom;
    }
    static bool isZoom(int zoom) noexcept { return zoom >= kSmallest && zoom <= kLargest; }
};

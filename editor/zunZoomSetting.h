#pragma once
// The user's zoom choice, kept as the line "zoom=1" or "zoom=2" in the settings file
// $XDG_CONFIG_HOME/Velkaro/Ferrovox.conf (XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config). Other lines of the file are kept as they are; a missing, unreadable or broken file, or a
// zoom line with another value, reads as zoom 1. Main and GUI threads only (file I/O), never audio.

#include <string>
#include <string_view>

class zunZoomSetting final
{
public:
    /// The settings file's full path; empty when no absolute folder can be named.
    static std::string path();
    /// The saved zoom, 1 or 2; 1 when there is none.
    static int load() noexcept;
    /// Saves zoom (1 or 2) in one atomic replacement of the file; false when it could not be written.
    static bool save(int zoom) noexcept;

    /// The zoom that settings text holds, 1 when it holds none (the last "zoom=" line counts).
    static int parse(std::string_view text);
    /// text with its zoom line set to zoom: the first "zoom=" line replaced, later ones dropped, the
    /// line appended when there is none; every other line unchanged.
    static std::string withZoom(std::string_view text, int zoom);
};

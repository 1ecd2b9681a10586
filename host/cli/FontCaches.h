#pragma once
// Cairo and fontconfig keep font caches for the life of the process; releasing them at exit lets leak
// checkers see only what the tool itself holds. Main thread.

class FontCaches final
{
public:
    /// Registers the release once per process; later calls do nothing.
    static void releaseAtExit();
};

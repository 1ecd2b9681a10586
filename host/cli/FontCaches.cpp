/*
 * Frees font caches through one atexit handler.
 */
#include "host/cli/FontCaches.h"

#include <cairo.h>
#include <cstdlib>
#include <fontconfig/fontconfig.h>

void FontCaches::releaseAtExit()
{
    // The static initialiser registers the handler on the first call only.
    static const bool registered = std::atexit(
                                       []
                                       {
                                           // Cairo goes first, since it still holds fontconfig
                                           // objects.
                                           cairo_debug_reset_static_data();
                                           FcFini();
                                       }) == 0;
    (void)registered;
}

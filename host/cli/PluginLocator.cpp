/*
 * Picks the plug-in library to load by trying candidate paths in a fixed order and returning the
 * first that can be read. A path from the option or the environment ends the search either way,
 * while the build tree and home folder are tried in turn. Only readability is tested here.
 */
#include "host/cli/PluginLocator.h"

#include <cstdlib>
#include <unistd.h>

#ifndef FERROVOX_BUILD_PLUGIN_PATH
// Lets the file compile when the build does not define the path.
#define FERROVOX_BUILD_PLUGIN_PATH ""
#endif

namespace
{
bool isReadable(const std::string& path)
{
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}
} // namespace

const char* PluginLocator::buildTreePath() noexcept
{
    return FERROVOX_BUILD_PLUGIN_PATH;
}

std::string PluginLocator::find(const std::string& explicitPath, std::string& error)
{
    // A path the user named is used or refused; it never falls back to another copy silently.
    const char* fromEnvironment = std::getenv("FERROVOX_PLUGIN");
    if (!explicitPath.empty() || (fromEnvironment != nullptr && *fromEnvironment != '\0'))
    {
        // The option beats the environment variable. When the option is empty, the condition above
        // guarantees that fromEnvironment is not null, so building a string from it is valid.
        const std::string path = !explicitPath.empty() ? explicitPath : fromEnvironment;
        const char* source = !explicitPath.empty() ? "--plugin" : "FERROVOX_PLUGIN";
        if (isReadable(path)) return path;
        error = std::string("plug-in not found: '") + path + "' (from " + source + ")";
        return {};
    }
    if (isReadable(buildTreePath())) return buildTreePath();
    const char* home = std::getenv("HOME");
    // Without HOME the path stays empty, which isReadable refuses, so the search ends in the error
    // below.
    const std::string installed = home != nullptr ? std::string(home) + "/.vst/Ferrovox.so" : std::string();
    if (isReadable(installed)) return installed;
    error = "plug-in not found: no Ferrovox.so in the build tree or in ~/.vst/; name it with --plugin PATH";
    return {};
}

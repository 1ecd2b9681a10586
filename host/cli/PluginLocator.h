#pragma once
// Where the tool finds Ferrovox.so: the --plugin option, else the FERROVOX_PLUGIN environment variable,
// else the library built beside this executable in the build tree, else ~/.vst/Ferrovox.so.

#include <string>

class PluginLocator final
{
public:
    /// The path to load; `explicitPath` is the --plugin option or empty. On failure returns an empty
    /// path and sets `error` to what was looked for.
    static std::string find(const std::string& explicitPath, std::string& error);
    /// The build-tree path compiled into the tool (empty when it was built without the plug-in).
    static const char* buildTreePath() noexcept;
};

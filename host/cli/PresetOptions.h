#pragma once
// The options that choose what the plug-in plays: --fxb (a bank into all programs), --program,
// --fxp (a program file into the current program) and repeated --set PARAM=VALUE, applied in that
// order whatever their order on the command line, each through the interface as a host does it.

#include "host/cli/ArgumentReader.h"
#include "host/cli/PluginSession.h"

#include <string>
#include <vector>

struct PresetOptions
{
    std::string bankPath;
    std::string program;
    std::string programPath;
    std::vector<std::string> settings; ///< "PARAM=VALUE" as typed

    /// Consumes the current argument if it is one of these options.
    bool parse(ArgumentReader& reader);
    /// Applies the options to the plug-in; on failure returns false and sets `error`.
    bool apply(PluginSession& plugin, std::string& error) const;
    /// Short and long names of all parameters, in index order, as `--set` and `info` use them.
    static void parameterNames(PluginSession& plugin, std::vector<std::string>& shortNames,
                               std::vector<std::string>& longNames);
};

/// Reads a whole file; on failure returns false and sets `error`.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

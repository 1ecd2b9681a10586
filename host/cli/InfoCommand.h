#pragma once
// `ferrovox info`: what a host sees of the plug-in: identity, the parameters with their texts, and
// the names of all programs.

#include <string>
#include <vector>

class InfoCommand final
{
public:
    /// Runs `info` with the arguments after the command name; returns the exit status.
    static int run(const std::vector<std::string>& arguments);
};

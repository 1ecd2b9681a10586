/*
 * Both methods print and then return a status instead of exiting, so a command can end with
 * "return Console::fail(...)" and its local objects are still destroyed.
 */
#include "host/cli/Console.h"

#include "host/cli/ExitStatus.h"

#include <cstdio>

int Console::fail(const std::string& message)
{
    std::fprintf(stderr, "ferrovox: %s\n", message.c_str());
    return kExitFailure;
}

int Console::usage(const std::string& command, const std::string& message)
{
    // An empty command points to the tool's general help.
    const std::string help = command.empty() ? "ferrovox --help" : "ferrovox " + command + " --help";
    std::fprintf(stderr, "ferrovox: %s (see '%s')\n", message.c_str(), help.c_str());
    return kExitUsage;
}

#pragma once
// How the tool reports: one line "ferrovox: ..." on standard error per failure, with the exit status
// that goes with it.

#include <string>

class Console final
{
public:
    /// Prints the failure and returns kExitFailure.
    static int fail(const std::string& message);
    /// Prints a command-line mistake with a pointer to the command's help and returns kExitUsage.
    static int usage(const std::string& command, const std::string& message);
};

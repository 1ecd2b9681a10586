#pragma once
// The --help texts of the tool and of each command.

#include <string>

class HelpText final
{
public:
    /// Prints the help of `command` ("" for the tool itself) on standard output.
    static void print(const std::string& command);
};

#pragma once
// `ferrovox demo [DIR]`: the built-in test signal through a handful of contrasting factory programs,
// with a WAV file, a picture and a summary per program. Needs no input at all.

#include <string>
#include <vector>

class DemoCommand final
{
public:
    /// Runs the demo with the arguments after the command name; returns the exit status.
    static int run(const std::vector<std::string>& arguments);
};

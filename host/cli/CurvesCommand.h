#pragma once
// `ferrovox curves OUT.png [--engine NAME]`: the static transfer curve of each engine at a few knob
// settings and its spectrum on a sine, measured through the plug-in and drawn into one picture.

#include <string>
#include <vector>

class CurvesCommand final
{
public:
    /// Runs the command with the arguments after its name; returns the exit status.
    static int run(const std::vector<std::string>& arguments);
};

#pragma once
// `ferrovox render IN OUT` and `ferrovox plot IN OUT.png`: one file through the plug-in, written as
// audio, as a picture, or both.

#include <string>
#include <vector>

class RenderCommand final
{
public:
    /// Runs `render` (plotOnly false) or `plot` (plotOnly true) with the arguments after the command
    /// name; returns the exit status.
    static int run(const std::vector<std::string>& arguments, bool plotOnly);
};

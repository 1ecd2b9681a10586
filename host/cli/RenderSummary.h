#pragma once
// The summary a render prints on standard output: what was played, input and output peak and RMS per
// channel, the output's share of samples on the +-1 limit, the time taken and the multiple of real time.

#include "host/cli/AudioBuffer.h"
#include "host/cli/Renderer.h"

#include <string>

class RenderSummary final
{
public:
    /// Prints the summary; `heading` names the program, `outPath` may be empty (nothing written).
    static void print(const std::string& heading, const std::string& inPath, const std::string& outPath,
                      const AudioBuffer& input, const AudioBuffer& output, const RenderReport& report);
};

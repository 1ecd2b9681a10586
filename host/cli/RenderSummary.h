#pragma once
// The summary a render prints: what was played, input and output peak and RMS per channel, the
// output's share of samples on the +-1 limit, the time taken and the multiple of real time; and the
// one line per file of a batch.

#include "host/cli/AudioBuffer.h"
#include "host/cli/Renderer.h"
#include "host/cli/SignalSummary.h"

#include <cstdio>
#include <string>

class RenderSummary final
{
public:
    /// Prints the summary to `to`; `heading` names the program, `outPath` may be empty (nothing written).
    static void print(std::FILE* to, const std::string& heading, const std::string& inPath,
                      const std::string& outPath, const SignalSummary& input, const SignalSummary& output,
                      const RenderReport& report);
    /// The same for whole buffers, on standard output.
    static void print(const std::string& heading, const std::string& inPath, const std::string& outPath,
                      const AudioBuffer& input, const AudioBuffer& output, const RenderReport& report);
    /// One line: input, output, length, output peak and speed.
    static void printLine(std::FILE* to, const std::string& inPath, const std::string& outPath,
                          const SignalSummary& output, const RenderReport& report);
};

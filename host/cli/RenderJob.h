#pragma once
// One render of one input: reads it, plays it through a fresh plug-in instance set up by the preset
// options, writes the audio and the picture to temporary files, and moves them to their targets only
// when everything succeeded. The command checks the paths before (OutputSafety). Main thread.

#include "host/cli/OutputFormat.h"
#include "host/cli/PresetOptions.h"
#include "host/cli/Renderer.h"

#include <string>

struct RenderJobOptions
{
    std::string pluginLibrary; ///< the plug-in found
    PresetOptions preset;
    RenderSettings settings;
    OutputFormat::Bits bits = OutputFormat::Bits::sameAsInput;
    int container = 0; ///< --type; 0: from the output's extension
    bool noClobber = false;
    bool strict = false; ///< a file that ends before its header says fails
    bool quiet = false;
    bool oneLine = false; ///< print the batch line instead of the summary
};

class RenderJob final
{
public:
    /// Renders `inPath` into `outPath` (empty: no audio) and `plotPath` (empty: no picture). Returns an
    /// exit status; failures are printed.
    static int run(const std::string& inPath, const std::string& outPath, const std::string& plotPath,
                   const RenderJobOptions& options);
    /// The part of the checks that needs no input: the output container and the folder.
    static bool checkOutput(const std::string& outPath, const RenderJobOptions& options, std::string& error);
};

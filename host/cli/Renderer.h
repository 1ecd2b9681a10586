#pragma once
// Runs a recording through the plug-in as a host does: rate, block size and pin connections first,
// then switched on, then host-sized blocks of processReplacing, then silence for the tail, then
// switched off. Main thread.

#include "host/cli/AudioBuffer.h"
#include "host/cli/PluginSession.h"

#include <string>

struct RenderSettings
{
    int blockFrames = 512;       ///< frames per processReplacing call, 1..kMaxBlockFrames
    double tailSeconds = 0.0;    ///< silence processed after the input, so the sound rings out
    bool monoOut = false;        ///< output pin 1 unconnected; the result has one channel
    bool showProgress = true;    ///< a progress bar on a terminal's standard error for long renders
};

struct RenderReport
{
    double seconds = 0.0;        ///< wall-clock time of the processing
    double realTimeMultiple = 0.0;
};

class Renderer final
{
public:
    static constexpr int kMaxBlockFrames = 65536;

    /// Renders `input` (mono or stereo) into `output`; fails only when interrupted.
    static bool render(PluginSession& plugin, const AudioBuffer& input, const RenderSettings& settings,
                       AudioBuffer& output, RenderReport& report, std::string& error);
};

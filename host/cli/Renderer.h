#pragma once
// Runs a recording through the plug-in as a host does: rate, block size and pin connections first,
// then switched on, then host-sized blocks of processReplacing, then silence for the tail, then
// switched off. The samples stream from a source to a sink block by block, so memory stays flat
// whatever the length. Main thread.

#include "host/cli/AudioBuffer.h"
#include "host/cli/PluginSession.h"
#include "host/cli/SignalSummary.h"

#include <cstddef>
#include <functional>
#include <string>

struct RenderSettings
{
    int blockFrames = 512;    ///< frames per processReplacing call, 1..kMaxBlockFrames
    double tailSeconds = 0.0; ///< silence processed after the input, so the sound rings out
    bool monoOut = false;     ///< output pin 1 unconnected; the result has one channel
    bool showProgress = true; ///< a progress bar on a terminal's standard error for long renders
};

struct RenderReport
{
    double seconds = 0.0; ///< wall-clock time of the processing
    double realTimeMultiple = 0.0;
    std::size_t inputFrames = 0; ///< frames the source delivered
};

/// Where a render reads and writes. `read` fills up to `frames` frames of each input channel and
/// returns how many, 0 at the end; `write` (may be empty) takes the output block.
struct RenderStream
{
    std::size_t numInputChannels = 2;
    double sampleRateHz = 44100.0;
    std::size_t expectedInputFrames = 0; ///< for the progress bar
    std::function<std::size_t(float* const* channels, std::size_t frames)> read;
    std::function<bool(const float* const* channels, std::size_t frames, std::string& error)> write;
};

class Renderer final
{
public:
    static constexpr int kMaxBlockFrames = 65536;

    /// Output channels of a render with these settings.
    static std::size_t outputChannels(const RenderSettings& settings) { return settings.monoOut ? 1 : 2; }
    /// Tail length in frames at the stream's rate.
    static std::size_t tailFrames(const RenderSettings& settings, double sampleRateHz);

    /// Streams the source through the plug-in into the sink, feeding the summaries; fails when
    /// interrupted or when the sink fails.
    static bool stream(PluginSession& plugin, const RenderStream& stream, const RenderSettings& settings,
                       SignalSummary& input, SignalSummary& output, RenderReport& report, std::string& error);

    /// Renders `input` (mono or stereo) into `output`; fails only when interrupted.
    static bool render(PluginSession& plugin, const AudioBuffer& input, const RenderSettings& settings,
                       AudioBuffer& output, RenderReport& report, std::string& error);
};

/*
 * Plays a source through the plug-in in fixed-size blocks, followed by silence for the tail, and
 * measures both sides on the way. stream does the work: it starts the plug-in, reads, processes,
 * summarizes and writes one block after another in the same four buffers, then stops the plug-in.
 * render wraps two in-memory buffers in callbacks and calls stream, so both ways share one loop.
 */
#include "host/cli/Renderer.h"

#include "host/cli/Interrupt.h"
#include "host/cli/ProgressBar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

// Rounds to the nearest frame: 0.25 s at 11025 Hz is 2756.25 and gives 2756. tailSeconds must not
// be negative, as the result is unsigned.
std::size_t Renderer::tailFrames(const RenderSettings& settings, double sampleRateHz)
{
    return static_cast<std::size_t>(std::llround(settings.tailSeconds * sampleRateHz));
}

bool Renderer::stream(PluginSession& plugin, const RenderStream& stream, const RenderSettings& settings,
                      SignalSummary& input, SignalSummary& output, RenderReport& report, std::string& error)
{
    const auto block = static_cast<std::size_t>(settings.blockFrames);
    const std::size_t tail = tailFrames(settings, stream.sampleRateHz);

    // The host owns one buffer per pin; input 1 stays silent when the file is mono.
    std::vector<float> inputBlock[2] = {std::vector<float>(block, 0.0f), std::vector<float>(block, 0.0f)};
    std::vector<float> outputBlock[2] = {std::vector<float>(block, 0.0f), std::vector<float>(block, 0.0f)};
    // These pointers stay valid for the whole render because the vectors are never resized.
    float* const inputs[2] = {inputBlock[0].data(), inputBlock[1].data()};
    float* const outputs[2] = {outputBlock[0].data(), outputBlock[1].data()};

    ProgressBar progress(settings.showProgress ? stream.expectedInputFrames + tail : 0);
    const auto started = std::chrono::steady_clock::now();
    plugin.start(static_cast<float>(stream.sampleRateHz), settings.blockFrames, stream.numInputChannels == 2,
                 !settings.monoOut);
    std::size_t inputFrames = 0, tailDone = 0;
    bool sourceEnded = false;
    bool failed = false;
    // With blocks of 512, 1000 input frames and a tail of 100, the passes process 512, then 488
    // plus 24 silent, then the remaining 76: 1100 in all. The fourth pass finds nothing left and
    // ends the loop.
    while (!failed)
    {
        std::size_t frames = 0;
        if (!sourceEnded)
        {
            frames = stream.read(inputs, block);
            // Only a short read marks the end, so a source may return fewer frames than asked only
            // when it is finished. An input that fills its last block exactly ends with a read of
            // 0.
            sourceEnded = frames < block;
            input.add(inputs, frames);
            inputFrames += frames;
        }
        // Past the end of the source, silence: the rest of this block and then the tail.
        const std::size_t silent = sourceEnded ? std::min(block - frames, tail - tailDone) : 0;
        // The buffers still hold the previous block, which would sound again in the tail if not
        // cleared. Connected channels are cleared after the frames just read, an unconnected one
        // from its start.
        for (std::size_t c = 0; c < 2; ++c)
            std::fill(inputBlock[c].begin() +
                          static_cast<std::ptrdiff_t>(c < stream.numInputChannels ? frames : 0),
                      inputBlock[c].begin() + static_cast<std::ptrdiff_t>(frames + silent), 0.0f);
        tailDone += silent;
        frames += silent;
        if (frames == 0) break;
        plugin.process(inputs, outputs, static_cast<int>(frames));
        output.add(outputs, frames);
        if (stream.write && !stream.write(outputs, frames, error)) failed = true;
        progress.update(inputFrames + tailDone);
        if (Interrupt::requested())
        {
            // Checked once per block; this text replaces a sink error from the same block.
            error = "interrupted";
            failed = true;
        }
    }
    // Failures leave the loop instead of returning, so start is matched by stop on both paths.
    plugin.stop();
    progress.finish();
    if (failed) return false;

    report.inputFrames = inputFrames;
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The time covers reading, writing, starting and stopping too. 10 s of output in 0.5 s gives
    // 20.
    report.realTimeMultiple = report.seconds > 0.0 ? output.seconds() / report.seconds : 0.0;
    return true;
}

bool Renderer::render(PluginSession& plugin, const AudioBuffer& input, const RenderSettings& settings,
                      AudioBuffer& output, RenderReport& report, std::string& error)
{
    RenderStream stream;
    stream.numInputChannels = input.numChannels();
    stream.sampleRateHz = input.sampleRateHz;
    stream.expectedInputFrames = input.numFrames();
    std::size_t position = 0;
    stream.read = [&](float* const* channels, std::size_t frames)
    {
        // position never passes the end, so the subtraction cannot wrap, and at the end taken is
        // 0.
        const std::size_t taken = std::min(frames, input.numFrames() - position);
        for (std::size_t c = 0; c < input.numChannels(); ++c)
            std::copy_n(input.channels[c].begin() + static_cast<std::ptrdiff_t>(position), taken,
                        channels[c]);
        position += taken;
        return taken;
    };
    output.sampleRateHz = input.sampleRateHz;
    // Drops whatever output held, so input and output must be different objects. The channel count
    // set here is what the write callback and the output summary go by.
    output.channels.assign(outputChannels(settings), {});
    stream.write = [&output](const float* const* channels, std::size_t frames, std::string&)
    {
        for (std::size_t c = 0; c < output.numChannels(); ++c)
            output.channels[c].insert(output.channels[c].end(), channels[c], channels[c] + frames);
        return true;
    };
    SignalSummary inputSummary(input.numChannels(), input.sampleRateHz);
    SignalSummary outputSummary(output.numChannels(), input.sampleRateHz);
    return Renderer::stream(plugin, stream, settings, inputSummary, outputSummary, report, error);
}

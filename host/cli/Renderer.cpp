/*
 * Drives the plug-in over the whole input plus its tail, one block at a time. Samples are copied
 * from the recording into fixed pin buffers, processed there, and copied to the same position in
 * the output. Both the normal end and an interrupt pass through stop(), so a started plug-in is
 * always switched off before returning.
 */
#include "host/cli/Renderer.h"

#include "host/cli/Interrupt.h"
#include "host/cli/ProgressBar.h"

#include <algorithm>
#include <chrono>
#include <cmath>

bool Renderer::render(PluginSession& plugin, const AudioBuffer& input, const RenderSettings& settings,
                      AudioBuffer& output, RenderReport& report, std::string& error)
{
    const std::size_t block = static_cast<std::size_t>(settings.blockFrames);
    const std::size_t inputFrames = input.numFrames();
    // Half a second at 44100 Hz gives 22050 extra frames; rounding avoids losing one to an inexact
    // product.
    const auto tailFrames = static_cast<std::size_t>(std::llround(settings.tailSeconds * input.sampleRateHz));
    const std::size_t totalFrames = inputFrames + tailFrames;
    const bool stereoIn = input.numChannels() == 2;

    output.sampleRateHz = input.sampleRateHz;
    // Sized in full up front, so the copies in the loop need no growth and stay inside each
    // channel.
    output.channels.assign(settings.monoOut ? 1 : 2, std::vector<float>(totalFrames));

    // The host owns one buffer per pin; input 1 stays silent when the file is mono.
    std::vector<float> inputBlock[2] = {std::vector<float>(block, 0.0f), std::vector<float>(block, 0.0f)};
    std::vector<float> outputBlock[2] = {std::vector<float>(block, 0.0f), std::vector<float>(block, 0.0f)};
    float* const inputs[2] = {inputBlock[0].data(), inputBlock[1].data()};
    float* const outputs[2] = {outputBlock[0].data(), outputBlock[1].data()};

    // A total of 0 keeps the bar off.
    ProgressBar progress(settings.showProgress ? totalFrames : 0);
    const auto started = std::chrono::steady_clock::now();
    plugin.start(static_cast<float>(input.sampleRateHz), settings.blockFrames, stereoIn, !settings.monoOut);
    for (std::size_t start = 0; start < totalFrames; start += block)
    {
        // The last block may be short: 1000 frames in blocks of 512 are processed as 512 and 488.
        const std::size_t frames = std::min(block, totalFrames - start);
        for (std::size_t c = 0; c < 2; ++c)
        {
            const bool fromFile = c < input.numChannels();
            // Writing zeros past the end of the file makes the tail silent and also clears what
            // the previous block left in the buffer.
            for (std::size_t f = 0; f < frames; ++f)
                inputBlock[c][f] = fromFile && start + f < inputFrames ? input.channels[c][start + f] : 0.0f;
        }
        plugin.process(inputs, outputs, static_cast<int>(frames));
        for (std::size_t c = 0; c < output.numChannels(); ++c)
            std::copy_n(outputBlock[c].begin(), frames, output.channels[c].begin() + static_cast<std::ptrdiff_t>(start));
        progress.update(start + frames);
        if (Interrupt::requested())
        {
            // `output` is only partly filled at this point and the report is untouched; the bar is
            // erased by its destructor.
            plugin.stop();
            error = "interrupted";
            return false;
        }
    }
    plugin.stop();
    progress.finish();

    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Ten seconds of output made in half a second give 20.
    report.realTimeMultiple = report.seconds > 0.0 ? output.seconds() / report.seconds : 0.0;
    return true;
}

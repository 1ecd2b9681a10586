#include "BenchSubject.h"

#include <algorithm>

namespace
{
constexpr int kSecondPin = 1;
constexpr int kMaxInputs = 16;
} // namespace

BenchSubject::BenchSubject(BenchSetup setup, const BenchSignal& signal)
    : config(std::move(setup)), signal(signal)
{
    for (int i = 0; i < config.instances; ++i)
    {
        auto plugin = std::make_unique<HostedPlugin>(config.libraryPath);
        if (!plugin->isLoaded())
        {
            error = plugin->loadError();
            return;
        }
        if (plugin->numInputs() > kMaxInputs)
        {
            error = "more than 16 inputs";
            return;
        }
        plugin->setRequestRecording(false);
        if (config.mono)
        {
            plugin->setInputConnected(kSecondPin, false);
            plugin->setOutputConnected(kSecondPin, false);
        }
        plugin->open();
        plugin->setSampleRate(kSampleRateHz);
        plugin->setBlockSize(config.blockFrames);
        if (config.program >= 0) plugin->setProgram(config.program);
        for (const auto& [index, value] : config.parameters)
            plugin->setParameter(index, value);
        // Suspend first, as a host does after set-up: controls start at their settings, not gliding.
        plugin->suspend();
        plugin->resume();
        const auto block = static_cast<size_t>(config.blockFrames);
        const auto outputChannels = static_cast<size_t>(std::max(plugin->numOutputs(), kChannels));
        inputChannels = std::max(plugin->numInputs(), kChannels);
        outputs.emplace_back(outputChannels * block, 0.0f);
        outputPointers.emplace_back();
        for (size_t c = 0; c < outputChannels; ++c)
            outputPointers.back().push_back(outputs.back().data() + c * block);
        plugins.push_back(std::move(plugin));
    }
    for (size_t i = 0; i < plugins.size(); ++i)
        entries.push_back({plugins[i]->aeffect(), outputPointers[i].data()});
    for (int c = 0; c < inputChannels; ++c)
        inputStarts.push_back(signal.channel(c % kChannels, 0));
}

void BenchSubject::run(size_t start, size_t frames) noexcept
{
    if (!isReady()) return;
    const int32_t block = config.blockFrames;
    const int channels = inputChannels; // at least kChannels
    float* inputs[kMaxInputs];
    for (int c = 0; c < channels; ++c)
        inputs[c] = const_cast<float*>(inputStarts[static_cast<size_t>(c)] + start);
    const Entry* const first = entries.data();
    const Entry* const end = first + entries.size();
    for (size_t blocks = frames / static_cast<size_t>(block); blocks > 0; --blocks)
    {
        for (const Entry* e = first; e != end; ++e)
            e->effect->processReplacing(e->effect, inputs, e->outputs, block);
        // The signal's two channels spelt out: a loop here costs a 1-frame block more than it measures.
        inputs[0] += block;
        inputs[1] += block;
        for (int c = kChannels; c < channels; ++c)
            inputs[c] += block;
    }
}

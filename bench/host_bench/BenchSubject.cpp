/*
 * Builds plug-in instances through the host wrapper and drives them over slices of noise in an
 * interleaved loop. The constructor readies each instance in turn and gives it output buffers for
 * one block, then gathers raw effect, input and output pointers into a flat table. A timed run
 * first aims every input pointer at its place in the signal, then walks that table once per block.
 * A failed load or too many inputs leaves an error text, and runs then do nothing.
 */
#include "BenchSubject.h"

#include <algorithm>

namespace
{
constexpr int kSecondPin = 1;
} // namespace

namespace
{
constexpr uint32_t kOwnSignalSeed = 20261231u;

// Null means the shared signal is used. An own signal has the shared one's length, so the same
// start positions fit both.
std::unique_ptr<BenchSignal> ownSignalOf(const BenchSetup& setup, const BenchSignal& shared)
{
    if (setup.ownSignalPeak == 0.0f) return nullptr;
    return std::make_unique<BenchSignal>(shared.frames(), setup.ownSignalPeak, kOwnSignalSeed);
}
} // namespace

BenchSubject::BenchSubject(BenchSetup setup, const BenchSignal& sharedSignal)
    : config(std::move(setup)), ownSignal(ownSignalOf(config, sharedSignal)),
      signal(ownSignal ? *ownSignal : sharedSignal)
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
        // These addresses survive later growth of outputs: moving an inner vector keeps its heap
        // storage.
        for (size_t c = 0; c < outputChannels; ++c)
            outputPointers.back().push_back(outputs.back().data() + c * block);
        // Needs this instance's output pointers, already at the back of the list. With a stagger
        // of 1000, instance 0 runs nothing and instance 2 runs 2000 frames.
        if (config.staggerFrames > 0) runSilence(*plugin, i * config.staggerFrames);
        plugins.push_back(std::move(plugin));
    }
    // Sized once before any address is taken: the arrays hold their pointers inline, so a later
    // reallocation would leave the entries dangling.
    inputPointers.resize(plugins.size());
    for (size_t i = 0; i < plugins.size(); ++i)
        entries.push_back({plugins[i]->aeffect(), inputPointers[i].data(), outputPointers[i].data()});
}

void BenchSubject::runSilence(HostedPlugin& plugin, int frames)
{
    const auto block = static_cast<size_t>(config.blockFrames);
    const std::vector<float> silence(block, 0.0f);
    std::array<float*, kMaxInputs> in{};
    in.fill(const_cast<float*>(silence.data()));
    // The last block may be short: 1000 frames at block size 512 run as 512 and 488.
    for (int left = frames; left > 0; left -= config.blockFrames)
        plugin.processReplacing(in.data(), outputPointers.back().data(), std::min(left, config.blockFrames));
}

void BenchSubject::run(size_t start, size_t frames) noexcept
{
    if (!isReady()) return;
    // The places a run of this length can start from, a stride apart and as far into a stride as start;
    // the first instance reads from start, instance i from i places on.
    const size_t within = start % kInstanceStrideFrames;
    // Requires within + frames to fit in the signal, as the subtraction is unsigned. With 32768
    // signal frames, start 20480 and 4096 frames: within is 4096, places 4, first 2, so instance 0
    // reads from 20480 and instance 3 wraps to 12288.
    const size_t places = (signal.frames() - frames - within) / kInstanceStrideFrames + 1;
    const size_t first = start / kInstanceStrideFrames;
    const int channels = inputChannels; // at least kChannels
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const size_t frame = within + (first + i) % places * kInstanceStrideFrames;
        for (int c = 0; c < channels; ++c)
            inputPointers[i][static_cast<size_t>(c)] =
                const_cast<float*>(signal.channel(c % kChannels, frame));
    }
    const int32_t block = config.blockFrames;
    const Entry* const begin = entries.data();
    const Entry* const end = begin + entries.size();
    for (size_t blocks = frames / static_cast<size_t>(block); blocks > 0; --blocks)
        for (const Entry* e = begin; e != end; ++e)
        {
            e->effect->processReplacing(e->effect, e->inputs, e->outputs, block);
            // The signal's two channels spelt out: a loop here costs a 1-frame block more than it measures.
            e->inputs[0] += block;
            e->inputs[1] += block;
            for (int c = kChannels; c < channels; ++c)
                e->inputs[c] += block;
        }
}

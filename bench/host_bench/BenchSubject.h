#pragma once
// One thing the host-level benchmark times: one or more instances of a plug-in, loaded through the host
// library and set up as a host would (rate, block size, program, parameters, channel connections,
// resume), that process slices of the test signal block by block, every instance in turn per block as a
// host runs its tracks. Like a host's tracks, the instances carry different audio: each reads the signal
// from its own place. Benchmark thread only.

#include "BenchSignal.h"
#include "host/HostedPlugin.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct BenchSetup
{
    std::string label;
    std::string libraryPath;
    int program = -1;                              ///< program chosen before resume; -1 keeps the default
    std::vector<std::pair<int, float>> parameters; ///< normalised values set after the program
    int blockFrames = 512;
    int instances = 1;
    bool mono = false; ///< input and output pin 1 reported unconnected: one channel in, one out
    /// Instance i first runs i x this many frames of silence after resume, untimed: instances apart in
    /// time, as tracks whose instances started at different moments (identical instances started
    /// together run their oscillators in step). 0: all start together, as a song loaded at once.
    int staggerFrames = 0;
    /// Non-zero: the subject plays a signal of its own, the same noise at this peak (for example one in
    /// the denormal range) in place of the shared signal.
    float ownSignalPeak = 0.0f;
};

class BenchSubject final
{
public:
    static constexpr float kSampleRateHz = 44100.0f;
    /// The signal's channels; a plug-in with more inputs gets them again, one with more outputs gets
    /// buffers for all of them (a crossover has one pair per band).
    static constexpr int kChannels = 2;
    static constexpr int kMaxInputs = 16;
    /// Instance i reads the signal i x this many frames after the place the run names (wrapping round
    /// within the signal), so no two of 32 instances see the same samples.
    static constexpr size_t kInstanceStrideFrames = 8192;

    BenchSubject(BenchSetup setup, const BenchSignal& signal);

    bool isReady() const noexcept { return error.empty(); }
    const std::string& loadError() const noexcept { return error; }
    const BenchSetup& setup() const noexcept { return config; }

    /// Processes frames [start, start + frames) of the signal through the first instance, the same number
    /// of frames from the later places through the others; frames is a multiple of the block size. The
    /// loop is a lean host's: each instance's processReplacing is called through its record and its
    /// input pointers move on after the call, so a small block measures the plug-in rather than the loop.
    void run(size_t start, size_t frames) noexcept;
    /// A sample of the last output, so the work cannot be optimised away and a silent subject shows.
    float lastOutput() const noexcept { return outputs.empty() ? 0.0f : outputs[0][0]; }

private:
    /// frames frames of silence through plugin, in blocks of the block size, into its outputs.
    void runSilence(HostedPlugin& plugin, int frames);

    BenchSetup config;
    std::unique_ptr<BenchSignal> ownSignal; ///< the signal at config.ownSignalPeak, or null
    const BenchSignal& signal;
    std::string error;
    /// What the loop needs of one instance, side by side.
    struct Entry
    {
        AEffect* effect;
        float** inputs;
        float** outputs;
    };

    std::vector<std::unique_ptr<HostedPlugin>> plugins;
    std::vector<std::vector<float>> outputs;         ///< per instance: every output channel of one block
    std::vector<std::vector<float*>> outputPointers; ///< per instance: one pointer per output channel
    std::vector<Entry> entries;                      ///< per instance, in plugins' order
    std::vector<std::array<float*, kMaxInputs>> inputPointers; ///< per instance: one pointer per input
    int inputChannels = kChannels;
};

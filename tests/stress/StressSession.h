#pragma once
// What the stress tests share: a temporary data folder with a MIDI assignments file (so instances read
// assignments, never the user's own file), a test signal, and a host-side session of one instance that
// starts like a host starts it and renders blocks.

#include "host/HostedPlugin.h"
#include "tests/params/TemporaryDataHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stress
{
constexpr float kRateHz = 44100.0f;
constexpr int kBlockFrames = 256;
// Controllers 1..4 drive "FiltFreq", "Input", "MidKnob2" and "Lo Type"; controller 5 an index the
// effect does not have.
constexpr const char* kAssignments = "21 1\n23 2\n14 3\n20 4\n40 5\n";

/// Points XDG_DATA_HOME at a temporary folder holding kAssignments for the test's lifetime.
class AssignmentsFolder final
{
public:
    AssignmentsFolder() { home.writeFile(kAssignments); }

private:
    TemporaryDataHome home;
};

/// Noise and two tones, different per seed, at most about 0.6 in magnitude.
inline void fillSignal(std::vector<float>& left, std::vector<float>& right, uint32_t seed, int64_t firstFrame)
{
    uint32_t state = seed * 2654435761u + static_cast<uint32_t>(firstFrame);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        state = state * 1664525u + 1013904223u;
        const float noise = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
        const double t = static_cast<double>(firstFrame + static_cast<int64_t>(i)) / kRateHz;
        left[i] =
            0.2f * noise + 0.4f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * (90.0 + seed) * t));
        right[i] = -0.2f * noise + 0.3f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 1700.0 * t));
    }
}

/// One instance as a host holds it: loaded, opened, at 44.1 kHz, resumed.
class Session final
{
public:
    explicit Session(int32_t program = 0)
        : plugin(std::make_unique<HostedPlugin>(FERROVOX_PLUGIN_PATH)), in{std::vector<float>(kBlockFrames),
                                                                           std::vector<float>(kBlockFrames)},
          out{std::vector<float>(kBlockFrames), std::vector<float>(kBlockFrames)}
    {
        if (!plugin->isLoaded()) return;
        plugin->open();
        plugin->setSampleRate(kRateHz);
        plugin->setBlockSize(kBlockFrames);
        plugin->setProgram(program);
        plugin->resume();
    }

    bool isLoaded() const { return plugin->isLoaded(); }
    std::string loadError() const { return plugin->loadError(); }
    HostedPlugin& host() { return *plugin; }

    /// Processes one block of the signal of `seed`; true when every output sample is finite and
    /// within -1..1. Adds the block's squared samples to energy.
    bool processBlock(uint32_t seed, double& energy)
    {
        fillSignal(in[0], in[1], seed, framesDone);
        float* inputs[] = {in[0].data(), in[1].data()};
        float* outputs[] = {out[0].data(), out[1].data()};
        plugin->processReplacing(inputs, outputs, kBlockFrames);
        framesDone += kBlockFrames;
        bool sound = true;
        for (const std::vector<float>& channel : out)
            for (float y : channel)
            {
                sound = sound && std::isfinite(y) && y >= -1.0f && y <= 1.0f;
                energy += static_cast<double>(y) * y;
            }
        return sound;
    }

private:
    std::unique_ptr<HostedPlugin> plugin;
    std::vector<float> in[2];
    std::vector<float> out[2];
    int64_t framesDone = 0;
};
} // namespace stress

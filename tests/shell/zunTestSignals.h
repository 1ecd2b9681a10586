#pragma once
// Deterministic test input and block-wise rendering through a signal path, shared by the frame tests.

#include "params/zunFactoryPrograms.h"
#include "params/zunParameterManager.h"
#include "shell/zunSignalPath.h"
#include "tests/shell/zunReferenceFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

struct zunStereoBuffer
{
    std::vector<float> left;
    std::vector<float> right;
};

/// Noise plus a sine per channel (220 Hz left, 330 Hz right), peak about 0.55: music-like level and range.
inline zunStereoBuffer zunTestSignal(int frames, std::uint32_t seed = 1)
{
    zunStereoBuffer signal{std::vector<float>(frames), std::vector<float>(frames)};
    std::uint32_t state = seed;
    const auto noise = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    };
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / 44100.0;
        signal.left[i] =
            0.25f * noise() + 0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 220.0 * t));
        signal.right[i] =
            0.25f * noise() + 0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 330.0 * t));
    }
    return signal;
}

/// Applies a parameter as the plug-in's setParameter does: manager first, then the signal path.
inline void zunApply(zunSignalPath& path, zunParameterManager& manager, int index, float x)
{
    manager.setNormalised(index, x);
    path.applyParameter(index, x, manager);
}

inline void zunApplyProgram(zunSignalPath& path, zunParameterManager& manager,
                            const std::array<float, kNumParameters>& values)
{
    for (int i = 0; i < kNumParameters; ++i)
        zunApply(path, manager, i, values[i]);
}

/// Renders input in blocks of blockSize frames, by the frame or by the reference; in the mono form the
/// right output keeps what it held.
inline zunStereoBuffer zunRender(zunSignalPath& path, const zunParameterManager& manager,
                                 const zunStereoBuffer& input, int blockSize, int inputChannels = 2,
                                 int outputChannels = 2, bool reference = false)
{
    const int frames = static_cast<int>(input.left.size());
    zunStereoBuffer output{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    for (int start = 0; start < frames; start += blockSize)
    {
        const int n = std::min(blockSize, frames - start);
        const float* in[2] = {input.left.data() + start, input.right.data() + start};
        float* out[2] = {output.left.data() + start, output.right.data() + start};
        if (reference)
            zunReferenceFrame::process(path, in, out, n, inputChannels, outputChannels, manager);
        else
            path.process(in, out, n, inputChannels, outputChannels);
    }
    return output;
}

/// Root mean square of samples [begin, end) of both channels, in dB.
inline double zunLevelDb(const zunStereoBuffer& b, int begin, int end)
{
    double sum = 0.0;
    for (int i = begin; i < end; ++i)
        sum += static_cast<double>(b.left[i]) * b.left[i] + static_cast<double>(b.right[i]) * b.right[i];
    return 10.0 * std::log10(sum / (2.0 * (end - begin)) + 1e-30);
}

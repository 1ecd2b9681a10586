#pragma once
// Planar 32-bit float audio as the tool holds it between file, plug-in and picture: one sample vector
// per channel, all of the same length, and the rate in Hz. Main thread only.

#include <cstddef>
#include <vector>

struct AudioBuffer
{
    double sampleRateHz = 44100.0;
    std::vector<std::vector<float>> channels; ///< 1 (mono) or 2 (stereo) channels of equal length

    std::size_t numChannels() const noexcept { return channels.size(); }
    std::size_t numFrames() const noexcept { return channels.empty() ? 0 : channels[0].size(); }
    double seconds() const noexcept { return static_cast<double>(numFrames()) / sampleRateHz; }
};

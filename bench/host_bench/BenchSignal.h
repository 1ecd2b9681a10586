#pragma once
// The test signal of the host-level benchmark: pseudo-random white noise of a fixed peak, the two channels
// independent, identical on every run (fixed seed). Benchmark thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

class BenchSignal final
{
public:
    /// frames stereo frames of uniform noise in -peak..+peak.
    BenchSignal(size_t frames, float peak, uint32_t seed);

    size_t frames() const noexcept { return left.size(); }
    /// The channel's samples from frame on (0 left, 1 right); frame + block must stay within frames().
    const float* channel(int channelIndex, size_t frame) const noexcept
    {
        return (channelIndex == 0 ? left.data() : right.data()) + frame;
    }

private:
    std::vector<float> left;
    std::vector<float> right;
};

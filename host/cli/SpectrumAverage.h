#pragma once
// The averaged magnitude spectrum of a recording gathered while it streams past: Hann-windowed frames
// of a power-of-two length, half overlapped, power averaged over frames and channels (Welch's
// method), in dB where a full-scale sine reads 0 dB. Memory is a few frames whatever the length; a
// longer hop between frames keeps the work bounded for long recordings. Main thread.

#include <complex>
#include <cstddef>
#include <vector>

class SpectrumAverage final
{
public:
    /// Frames start every `hop` samples (0: frameSize / 2, half overlapped).
    SpectrumAverage(std::size_t numChannels, std::size_t frameSize, std::size_t hop = 0);

    /// Adds `frames` samples of channel `channel`.
    void add(std::size_t channel, const float* samples, std::size_t frames);
    /// frameSize / 2 + 1 levels in dB for the bins 0..Nyquist; a channel shorter than one frame counts
    /// once, zero-padded. Silence gives `kFloorDb`.
    std::vector<double> levelsDb() const;

    static constexpr double kFloorDb = -200.0;

private:
    void addFrame(const std::vector<float>& samples, std::size_t count, std::vector<double>& into) const;

    std::size_t frameSize;
    std::size_t hop;
    std::vector<double> window;
    double windowSum = 0.0;
    std::vector<std::vector<float>> pending; ///< per channel, the samples of the frame being filled
    std::vector<std::size_t> pendingCount;
    std::vector<std::size_t> skipCount;  ///< per channel, samples still to skip before the next frame
    std::vector<std::size_t> framesDone; ///< per channel
    std::vector<double> power;
    mutable std::vector<std::complex<double>> scratch;
};

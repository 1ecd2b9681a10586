#pragma once
// Magnitude spectrum of a whole recording for the plot: Hann-windowed frames of a power-of-two length,
// half overlapped, power averaged over frames and channels (Welch's method), in dB where a full-scale
// sine reads 0 dB. Includes the radix-2 FFT it runs on. Main thread.

#include "host/cli/AudioBuffer.h"

#include <complex>
#include <cstddef>
#include <vector>

class Spectrum final
{
public:
    /// In-place forward FFT, X[k] = sum x[n] e^(-2 pi i k n / N); the size must be a power of two.
    static void fft(std::vector<std::complex<double>>& data);

    /// frameSize / 2 + 1 levels in dB for the bins 0..Nyquist, spaced sampleRate / frameSize apart;
    /// a recording shorter than one frame is zero-padded. Silence gives `kFloorDb`.
    static std::vector<double> averagedLevelsDb(const AudioBuffer& audio, std::size_t frameSize);

    static constexpr double kFloorDb = -200.0; ///< as SpectrumAverage::kFloorDb
};

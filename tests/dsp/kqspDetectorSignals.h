#pragma once
// What the tests of the compressor's frame forms (runs, the gain formed ahead) feed it: the settings the
// frame gives it at an amount, noise with the cases that matter to the detector, and float equality with
// not-a-number equal to itself.

#include "dsp/kqsp_compressor.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

/// The compressor as the frame drives it at amount c.
inline void applyFrameAmount(kqsp_compressor& compressor, float c)
{
    compressor.setAttack(0.0005f);
    compressor.setInputGain(10.0f * c);
    compressor.setOutputGain(18.0f * c);
    compressor.setRatio(1000.0f);
    compressor.setRelease(0.05f);
    compressor.setThreshold(-30.0f * c);
}

enum class DetectorSignal
{
    Noise,          // the envelope rises on some samples and is released on the others
    QuietThenBurst, // long below the threshold, then a sudden attack
    NotANumberInside,
    InfinityInside
};

/// Uniform noise of the given peak, with the signal's feature.
inline std::vector<float> makeDetectorSignal(DetectorSignal signal, int length, uint32_t seed, float peak)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-peak, peak);
    std::vector<float> x(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
    {
        x[i] = noise(random);
        if (signal == DetectorSignal::QuietThenBurst && i < length / 2) x[i] *= 1e-4f;
    }
    if (signal == DetectorSignal::NotANumberInside) x[length / 3] = std::numeric_limits<float>::quiet_NaN();
    if (signal == DetectorSignal::InfinityInside) x[length / 3] = std::numeric_limits<float>::infinity();
    return x;
}

inline bool sameFloat(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

#pragma once
// Interface of the dynamics blocks: gains and threshold in dB, times in seconds, and a linked stereo
// step. Setters run between samples on the audio thread; the process operations per sample.

#include "dsp/kqsp_block.h"

class kqsp_dynamics : public kqsp_block
{
public:
    /// Compression ratio (> 0): the output rises 1/ratio dB per dB above the threshold.
    virtual void setRatio(float ratio) noexcept = 0;
    /// Threshold in dBFS.
    virtual void setThreshold(float thresholdDb) noexcept = 0;
    /// Gain in dB applied before the detector.
    virtual void setInputGain(float gainDb) noexcept = 0;
    /// Makeup gain in dB applied after the gain reduction.
    virtual void setOutputGain(float gainDb) noexcept = 0;
    /// Attack time in seconds (> 0).
    virtual void setAttack(float seconds) noexcept = 0;
    /// Release time in seconds (> 0).
    virtual void setRelease(float seconds) noexcept = 0;
    /// One stereo pair through one detector on the louder channel; both get the same gain. Audio thread.
    virtual void processStereo(float left, float right, float& outLeft, float& outRight) noexcept = 0;
};

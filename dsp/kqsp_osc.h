#pragma once
// Wavetable oscillator: one cycle of 512 floats read with linear interpolation, the phase in table
// positions. The "RingMod" engine's modulator. Settings arrive as numbered messages; the frequency
// message reads the system sample-rate record at that moment. Tick runs on the audio thread.

#include "dsp/kqsp_relaxed.h"

#include <cstdint>

struct kqsp_osc
{
    static constexpr int kTableSize = 512;
    static constexpr int kIndexMask = kTableSize - 1; ///< the table index after the last wraps to 0

    // Message ids of set().
    static constexpr int kMsgFrequency = 0;  ///< value in Hz
    static constexpr int kMsgPhase = 10;     ///< value in degrees
    static constexpr int kMsgPolarity = 15;  ///< 0 = upright, anything else = inverted
    static constexpr int kMsgWaveform = 20;  ///< waveform number, truncated toward zero

    /// Frequency, phase, increment and last output 0, polarity +1, sine table.
    void init() noexcept;
    /// Applies one setting; unknown ids change nothing. Main thread (rebuilds evaluate no functions).
    void set(int message, float value) noexcept;
    /// Increment from the stored frequency and the given inverse rate (seconds per sample).
    void retune(float inverseRate) noexcept;
    /// Advances one sample and returns the interpolated table value. Inline: the "RingMod" pair of a
    /// 1-frame block takes two ticks, which as calls would cost more than the ticks. Audio thread.
    float tick() noexcept
    {
        lastOutput = tickFrom(phase, increment);
        return lastOutput;
    }
    /// tick with the phase and increment in the caller's hands: a block of ticks keeps them in registers,
    /// where the members would be reloaded after every store of a sample that might alias them. The
    /// caller hands the phase and the last output back.
    float tickFrom(float& runningPhase, float step) const noexcept
    {
        constexpr float kSize = static_cast<float>(kTableSize);
        runningPhase = runningPhase + step;
        if (runningPhase >= kSize)
            runningPhase = runningPhase - kSize;
        else if (runningPhase < 0.0f)
            runningPhase = runningPhase + kSize;
        const int i = static_cast<int>(runningPhase);
        const float f = runningPhase - static_cast<float>(i);
        return table[i] * (1.0f - f) + f * table[(i + 1) & kIndexMask];
    }

    kqsp_relaxed<float> frequency = 0.0f; ///< Hz
    float phase = 0.0f;            ///< table position, 0 ≤ phase < 512
    kqsp_relaxed<float> increment = 0.0f; ///< table positions per sample
    float table[kTableSize] = {};  ///< one cycle
    float polarity = 1.0f;         ///< +1 or −1
    std::int32_t waveform = 0;     ///< waveform number
    float lastOutput = 0.0f;       ///< last value of tick

private:
    void rebuildTable() noexcept;
};

#pragma once
// Wavetable oscillator: one cycle of 512 floats read with linear interpolation, the phase in table
// positions. The "RingMod" engine's modulator. Settings arrive as numbered messages; the frequency
// message reads the system sample-rate record at that moment. Tick runs on the audio thread.
// While the table holds the upright sine, the ticks read one sine shared by every oscillator instead, so
// that many oscillators (six per effect instance) do not each keep 2 KB of the same values in the cache.

#include "dsp/kqsp_relaxed.h"

#include <array>
#include <cstdint>

struct kqsp_osc
{
    static constexpr int kTableSize = 512;
    static constexpr int kIndexMask = kTableSize - 1; ///< the table index after the last wraps to 0

    // Message ids of set().
    static constexpr int kMsgFrequency = 0; ///< value in Hz
    static constexpr int kMsgPhase = 10;    ///< value in degrees
    static constexpr int kMsgPolarity = 15; ///< 0 = upright, anything else = inverted
    static constexpr int kMsgWaveform = 20; ///< waveform number, truncated toward zero

    kqsp_osc() noexcept = default;
    /// A copy ticks from its own table, or from the shared sine where its source does.
    kqsp_osc(const kqsp_osc& other) noexcept { copyFrom(other); }
    kqsp_osc& operator=(const kqsp_osc& other) noexcept
    {
        if (this != &other) copyFrom(other);
        return *this;
    }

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
        lastOutput = tickFrom(phase, increment, entries());
        return lastOutput;
    }
    /// The values the ticks read: the shared sine while the table equals it, else the table. Audio thread.
    const float* entries() const noexcept { return tickValues; }
    /// Whether the ticks read the shared sine rather than this oscillator's table.
    bool readsSharedSine() const noexcept { return tickValues.load() == kSharedSine.data(); }
    /// The upright sine every oscillator starts with, one copy for all, on cache lines of its own.
    alignas(64) static const std::array<float, kTableSize> kSharedSine;
    /// tick with the phase, increment and values in the caller's hands: a block of ticks keeps them in
    /// registers, where the members would be reloaded after every store of a sample that might alias
    /// them. The caller hands the phase and the last output back.
    static float tickFrom(float& runningPhase, float step, const float* values) noexcept
    {
        constexpr float kSize = static_cast<float>(kTableSize);
        runningPhase = runningPhase + step;
        if (runningPhase >= kSize)
            runningPhase = runningPhase - kSize;
        else if (runningPhase < 0.0f)
            runningPhase = runningPhase + kSize;
        const int i = static_cast<int>(runningPhase);
        const float f = runningPhase - static_cast<float>(i);
        return values[i] * (1.0f - f) + f * values[(i + 1) & kIndexMask];
    }

    // What a tick touches first, the table last: a block of ticks touches one cache line of the
    // oscillator (with the shared sine, none of the table). Declared in that order, whatever the access.
    float phase = 0.0f;                   ///< table position, 0 ≤ phase < 512
    kqsp_relaxed<float> increment = 0.0f; ///< table positions per sample
    float lastOutput = 0.0f;              ///< last value of tick

private:
    /// The shared sine where table holds it bit for bit, else table: a pointer rather than a flag, so a
    /// tick costs no choice. It may point into this object, hence the copy operations.
    kqsp_relaxed<const float*> tickValues = table;

public:
    kqsp_relaxed<float> frequency = 0.0f; ///< Hz
    float polarity = 1.0f;                ///< +1 or −1
    std::int32_t waveform = 0;            ///< waveform number
    float table[kTableSize] = {};         ///< one cycle, always up to date (waveforms may keep entries of it)

private:
    void rebuildTable() noexcept;
    void copyFrom(const kqsp_osc& other) noexcept;
};

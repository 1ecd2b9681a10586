#pragma once
// Envelope follower: a one-pole follower with separate rise (attack) and fall (release) coefficients,
// computed from the follower's own sample rate (44100 Hz until setSampleRate), so instances at other
// rates never change it. A caller that steps it once every n samples passes times divided by n.
// process runs on the audio thread; set, init, update and setSampleRate on the main thread.

struct kqsp_env
{
    // Message ids of set().
    static constexpr int kMsgAttackTime = 530;  ///< value in seconds per step
    static constexpr int kMsgReleaseTime = 531; ///< value in seconds per step
    static constexpr int kMsgLastInput = 540;   ///< stores the value as the last input

    /// Current value and last input 0; attack and release 0.001 s at the follower's rate.
    void init() noexcept;
    /// Applies one setting; other ids change nothing.
    void set(int message, float value) noexcept;
    /// Recomputes both coefficients from the stored times and the follower's rate.
    void update() noexcept;
    /// Takes a new rate in Hz and recomputes both coefficients from the stored times.
    void setSampleRate(float rateHz) noexcept;
    /// One follower step toward x; returns the new current value. Audio thread.
    float process(float x) noexcept;

    float getValue() const noexcept { return current; }

    float attackSeconds = 0.001f;
    float releaseSeconds = 0.001f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float attackComplement = 1.0f;  ///< 1 − attackCoefficient
    float releaseComplement = 1.0f; ///< 1 − releaseCoefficient
    float reserved = 0.0f;
    float current = 0.0f;
    float lastInput = 0.0f;
    float sampleRate = 44100.0f; ///< Hz
};

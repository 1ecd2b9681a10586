#pragma once
// Base of every signal block (filters, compressor, shapers, smoother, engines): knows the sample rate,
// can be reset, and turns one input sample into one output sample. Every block starts at 44100 Hz.
// Blocks are not thread-safe; the host serialises calls on them.

class kqsp_block
{
public:
    kqsp_block() = default;
    virtual ~kqsp_block() = default;

    /// Clears running state; the base has none.
    virtual void reset() noexcept {}
    /// Stores the rate in Hz with its inverse and its per-millisecond form.
    virtual void setSampleRate(float rateHz) noexcept;
    /// One sample through the block; the base passes it unchanged. Audio thread.
    virtual float process(float x) noexcept { return x; }

    float getSampleRate() const noexcept { return sampleRate; }
    float getInverseSampleRate() const noexcept { return inverseSampleRate; }
    float getSamplesPerMs() const noexcept { return samplesPerMs; }

protected:
    /// The three rate fields as every override of setSampleRate stores them first.
    void storeSampleRate(float rateHz) noexcept;

    float sampleRate = 44100.0f;
    float inverseSampleRate = 1.0f / 44100.0f;
    float samplesPerMs = 44100.0f * 0.001f;
};

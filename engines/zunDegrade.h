#pragma once
// "Degrade" (type 6): sample-and-hold rate reduction, then bit truncation with injected bit errors.
// Knob 1 "RATE" takes a new input every 1 … 100 samples, knob 2 "BITS" clears 8 … 24 low bits of the
// 24-bit sample (0 clears none), knob 3 "ERR" refreshes the error word every 1 … 101 samples. Keeps its
// hold and error state across engine switches; audio thread for process.

#include "dsp/kqsp_relaxed.h"
#include "engines/zunDistortEngine.h"

#include <cstdint>

class zunDegrade final : public zunDistortEngine
{
public:
    static constexpr int kTypeId = 6;


    /// One held, truncated and bit-errored sample. Audio thread.
    float process(float x) noexcept override;
    void processBlock(float* samples, int count) noexcept override;
    /// With another "Degrade" on the right, both through process without a virtual call.
    __m128 processPair(zunDistortEngine& right, __m128 samples) noexcept override;
    /// Knob 1: rate = 1 − value × 0.99 and restarts the hold phase; knob 2: bits cleared; knob 3: error
    /// period = 100 × value.
    void setKnob(int knob, float value) noexcept override;
    int typeId() const noexcept override { return kTypeId; }

    /// The held sample × 2^23 as a 32-bit integer, truncated toward zero; saturated outside ±256 and 0
    /// for not-a-number, where a plain conversion would be undefined.
    static std::int32_t toSampleInteger(float heldSample) noexcept;

    std::int32_t getShift() const noexcept { return shift; }
    std::int32_t getErrorPeriod() const noexcept { return errorPeriod; }
    float getRate() const noexcept { return rate; }

private:
    /// process itself, for the block form to inline.
    [[gnu::always_inline]] inline float step(float x) noexcept;
    /// The pair form's hold step: advances the phase; true when this sample is taken and held.
    [[gnu::always_inline]] bool takesNewSample() noexcept
    {
        float phase = holdPhase + rate;
        const bool taken = phase >= 1.0f;
        if (taken) phase = phase - 1.0f;
        holdPhase = phase;
        return taken;
    }
    /// The pair form's error step: counts the counter down; true when the error word is refreshed with
    /// this sample's integer (the counter starts again from the period).
    [[gnu::always_inline]] bool refreshesErrorWord() noexcept
    {
        const std::int32_t c = errorCounter;
        errorCounter = c - 1;
        if (c != 0) return false;
        errorCounter = errorPeriod;
        return true;
    }

    kqsp_relaxed<std::int32_t> shift = 0;
    float lastOutput = 0.0f;
    kqsp_relaxed<std::int32_t> errorPeriod = 100;
    std::int32_t errorCounter = 1;
    std::int32_t errorWord = 0;
    kqsp_relaxed<float> rate = 1.0f;
    kqsp_relaxed<float> holdPhase = 0.0f;
    float heldSample = 0.0f;
    // Derived from shift: clearing the low bits equals an arithmetic shift right and back left.
    kqsp_relaxed<std::uint32_t> keepMask = ~std::uint32_t{0};
};

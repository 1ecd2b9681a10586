#pragma once
// "Degrade" (type 6): sample-and-hold rate reduction, then bit truncation with injected bit errors.
// Knob 1 "RATE" takes a new input every 1 … 100 samples, knob 2 "BITS" clears 8 … 24 low bits of the
// 24-bit sample (0 clears none), knob 3 "ERR" refreshes the error word every 1 … 101 samples. Keeps its
// hold and error state across engine switches; audio thread for process, processBlock and processPair,
// any thread for setKnob.

#include "dsp/kqsp_relaxed.h"
#include "engines/zunDistortEngine.h"

#include <atomic>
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
    /// What a run carries from sample to sample, and the settings it reads, in locals: the object's fields
    /// may alias the samples, so a loop over the fields would store and reload them at every sample.
    struct Run
    {
        float phase;
        float held;
        std::int32_t counter;
        std::int32_t word;
        float rate;
        std::int32_t period;
        std::uint32_t mask;
    };

    /// The state and the settings, read once, the rate by the caller (which chose the loop by it).
    [[gnu::always_inline]] Run beginRun(float runRate) const noexcept
    {
        return {holdPhase, heldSample, errorCounter, errorWord, runRate, errorPeriod, keepMask};
    }
    [[gnu::always_inline]] void endRun(const Run& run) noexcept
    {
        holdPhase = run.phase;
        heldSample = run.held;
        errorCounter = run.counter;
        errorWord = run.word;
    }
    /// Restarts the hold phase if knob 1 asked for it since the last call. Audio thread.
    [[gnu::always_inline]] void takeRestart() noexcept
    {
        const std::uint32_t requested = restartsRequested.load(std::memory_order_acquire);
        if (requested == restartsTaken) [[likely]] return;
        restartsTaken = requested;
        holdPhase = 0.0f;
    }
    /// Nonzero when knob 1 asked for a restart since the last call.
    [[gnu::always_inline]] std::uint32_t pendingRestarts() const noexcept
    {
        return restartsRequested.load(std::memory_order_acquire) - restartsTaken;
    }
    /// process on a run's state, for the block form to inline.
    [[gnu::always_inline]] static inline float step(Run& run, float x) noexcept;
    /// processBlock at rate 1, for runs of four samples and more: out of line, so that the short runs of
    /// small host blocks keep a small function.
    [[gnu::noinline]] void processTakingAll(float* samples, int count) noexcept;
    /// Four samples of a run whose rate is 1 (every sample is taken) in one vector step, false (and the
    /// run untouched) when an error word refresh or a huge input falls among them.
    [[gnu::always_inline]] static inline bool stepFourTakingAll(Run& run, float* samples) noexcept;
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
    float holdPhase = 0.0f;
    float heldSample = 0.0f;
    // Derived from shift: clearing the low bits equals an arithmetic shift right and back left.
    kqsp_relaxed<std::uint32_t> keepMask = ~std::uint32_t{0};
    // Knob 1 restarts the hold phase, which the audio side holds in a register over a run: a restart
    // written into the phase from another thread in the middle of a run would be lost when the run writes
    // it back. So setKnob only counts its restarts (the one writer of restartsRequested, released after
    // the new rate), and the audio side, before its next sample, restarts the phase itself when the
    // count differs from the one it took last (restartsTaken, the audio side's own).
    std::atomic<std::uint32_t> restartsRequested = 0;
    std::uint32_t restartsTaken = 0;
};

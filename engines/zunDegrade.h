#pragma once
// "Degrade" (type 6): sample-and-hold rate reduction, then bit truncation with injected bit errors.
// Knob 1 "RATE" takes a new input every 1 … 100 samples, knob 2 "BITS" clears 8 … 24 low bits of the
// 24-bit sample (0 clears none), knob 3 "ERR" refreshes the error word every 1 … 101 samples. Keeps its
// hold and error state across engine switches; audio thread for process, processBlock and processPair,
// any thread for setKnob.

#include "dsp/kqsp_relaxed.h"
#include "engines/zunDistortEngine.h"

#include "dsp/simd/kqsp_simd.h"
#include <atomic>
#include <cstdint>
#include <limits>

class zunDegrade final : public zunDistortEngine
{
public:
    static constexpr int kTypeId = 6;

    /// One held, truncated and bit-errored sample. Audio thread.
    float process(float x) noexcept override;
    void processBlock(float* samples, int count) noexcept override;
    /// Both channels' samples in one step.
    kqsp_simd::f32x4 processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept override;
    /// processPair's step with the right channel's "Degrade".
    [[gnu::always_inline]] inline kqsp_simd::f32x4 pairStep(zunDegrade& other,
                                                            kqsp_simd::f32x4 samples) noexcept;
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
        if (requested == restartsTaken) [[likely]]
            return;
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
    /// run untouched) when an error word refresh falls among them.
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

    /// The per-sample maths after the hold, written once for one sample (F = float, I = std::int32_t)
    /// and for lanes (F = kqsp_simd::f32x4, I = kqsp_simd::i32x4), so that every form gives the same
    /// bits. The integer of held samples: held × 2^23 truncated toward zero, with toSampleInteger's
    /// saturation for the lanes among laneBits (movemask bits; ignored for one sample) that the plain
    /// conversion cannot take.
    template <int laneBits, typename F>
    [[gnu::always_inline]] static inline auto sampleInteger(F held) noexcept;
    /// The output integer: the error word ORed in, the low bits cleared by the mask.
    template <typename I> [[gnu::always_inline]] static I errored(I word, I s, I mask) noexcept
    {
        return kqsp_simd::bitAnd(kqsp_simd::bitOr(word, s), mask);
    }
    /// The output sample of an output integer (lanes 0 and 1 of a vector, the others +0).
    template <typename I> [[gnu::always_inline]] static inline auto sampleOf(I o) noexcept;

    /// True when a lane among laneBits holds the lowest integer, which the conversion gives for magnitudes
    /// of 2^31 and more and for not-a-number; so it does for -2^31 itself, which the saturation also
    /// turns into it.
    template <int laneBits> [[gnu::always_inline]] static bool anyLowest(std::int32_t s) noexcept
    {
        return s == std::numeric_limits<std::int32_t>::min();
    }
    template <int laneBits> [[gnu::always_inline]] static bool anyLowest(kqsp_simd::i32x4 s) noexcept
    {
        const kqsp_simd::i32x4 lowest = kqsp_simd::equal(s, kLaneConstants.lowestInteger);
        return (kqsp_simd::signMask(kqsp_simd::asFloat(lowest)) & laneBits) != 0;
    }
    /// toSampleInteger of each lane: rare, so out of line, and the inline step stays small.
    [[gnu::noinline, gnu::cold]] static std::int32_t saturated(float held) noexcept;
    [[gnu::noinline, gnu::cold]] static kqsp_simd::i32x4 saturated(kqsp_simd::f32x4 held) noexcept;

    /// A restart requested by knob 1 for either side of a pair, out of line so that the inline step stays
    /// small.
    [[gnu::noinline, gnu::cold]] void takeRestarts(zunDegrade& other) noexcept;

    /// The constants of the per-sample maths in full vectors, read as memory operands (lane 0 for one
    /// sample). Set at load time, so the compiler does not see their values: seeing them, g++ builds each
    /// broadcast from a scalar with two instructions at every step.
    struct LaneConstants
    {
        kqsp_simd::f32x4 toInteger;
        kqsp_simd::i32x4 lowestInteger;
        kqsp_simd::f64x2 toSample;
    };
    static const LaneConstants kLaneConstants;
    static constexpr int kOneLane = 0b1;
    static constexpr int kPairLanes = 0b11; // the sign bits of lanes 0 and 1
    static constexpr int kAllLanes = 0b1111;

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

template <int laneBits, typename F> auto zunDegrade::sampleInteger(F held) noexcept
{
    auto s =
        kqsp_simd::truncateToInt(kqsp_simd::mul(held, kqsp_simd::constantAs<F>(kLaneConstants.toInteger)));
    if (anyLowest<laneBits>(s)) [[unlikely]]
        s = saturated(held);
    return s;
}

template <typename I> auto zunDegrade::sampleOf(I o) noexcept
{
    using D = decltype(kqsp_simd::lowToDouble(o));
    return kqsp_simd::toFloat(
        kqsp_simd::mul(kqsp_simd::lowToDouble(o), kqsp_simd::constantAs<D>(kLaneConstants.toSample)));
}

// Both samples in one vector step: the held samples, their integers, the error words and the masks in
// lanes 0 and 1. The sample stays in a vector register on its way through (the scalar step passes it
// through an integer register and back); the hold phases and error counters are scalar steps beside it,
// off the sample's chain, and the per-sample maths is the scalar step's, so the floats are the same.
kqsp_simd::f32x4 zunDegrade::pairStep(zunDegrade& other, kqsp_simd::f32x4 samples) noexcept
{
    if ((pendingRestarts() | other.pendingRestarts()) != 0) [[unlikely]]
        takeRestarts(other);
    const bool newLeft = takesNewSample();
    const bool newRight = other.takesNewSample();
    kqsp_simd::f32x4 held = samples;
    if (!(newLeft && newRight))
        held = pairSamples(newLeft ? leftLane(samples) : heldSample,
                           newRight ? rightLane(samples) : other.heldSample);
    heldSample = leftLane(held);
    other.heldSample = rightLane(held);

    const kqsp_simd::i32x4 s = sampleInteger<kPairLanes>(held);

    // A lane whose error word is refreshed now ORs its own integer into itself, which leaves it unchanged.
    const bool refreshLeft = refreshesErrorWord();
    const bool refreshRight = other.refreshesErrorWord();
    const kqsp_simd::i32x4 words =
        kqsp_simd::makeInt4(refreshLeft ? 0 : errorWord, refreshRight ? 0 : other.errorWord, 0, 0);
    const kqsp_simd::i32x4 masks = kqsp_simd::makeInt4(
        static_cast<std::int32_t>(keepMask.load()), static_cast<std::int32_t>(other.keepMask.load()), 0, 0);
    if (refreshLeft) errorWord = kqsp_simd::first(s);
    if (refreshRight) other.errorWord = kqsp_simd::first(kqsp_simd::permute<1, 1, 1, 1>(s));
    const kqsp_simd::f32x4 y = sampleOf(errored(words, s, masks));
    lastOutput = leftLane(y);
    other.lastOutput = rightLane(y);
    return y;
}

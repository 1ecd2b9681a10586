#pragma once
// One-pole glide of a control value toward a target; the frame ticks one per smoothed control every
// control tick and applies its output to the blocks. Values are in the control's own units.
// setTarget may run on a parameter thread; everything else runs on the audio thread.

#include "dsp/kqsp_block.h"

#include <atomic>
#include <bit>
#include <cstdint>

class kqsp_smoother final : public kqsp_block
{
public:
    kqsp_smoother() noexcept;

    /// Keeps the present value and target.
    void reset() noexcept override {}
    /// Stores the rate in Hz and recomputes the coefficient; the glide keeps its length in seconds.
    void setSampleRate(float rateHz) noexcept override;
    /// Aims at x and advances one step toward it. Audio thread.
    float process(float x) noexcept override
    {
        target.store(x, std::memory_order_relaxed);
        current = flushToZero(x + (current - x) * coefficient);
        return current;
    }
    /// Time constant in seconds (> 0): after it the remaining distance is 1/e of its start.
    virtual void setTime(float seconds) noexcept;
    /// Samples between two tick calls (>= 1), so the glide lasts the same whatever the interval.
    virtual void setUpdateInterval(int samples) noexcept;
    /// New value to glide toward; safe to call from another thread than tick.
    virtual void setTarget(float value) noexcept { target.store(value, std::memory_order_relaxed); }
    /// Jumps to value without gliding.
    virtual void setValue(float value) noexcept
    {
        current = value;
        target.store(value, std::memory_order_relaxed);
    }
    /// Advances one step toward the target and returns the new value. Audio thread.
    virtual float tick() noexcept
    {
        const float aim = target.load(std::memory_order_relaxed);
        current = flushToZero(aim + (current - aim) * coefficient);
        return current;
    }
    /// coefficient = exp(-1 / ((timeConstant / updateInterval) * sampleRate)).
    virtual void updateCoefficient() noexcept;

    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target.load(std::memory_order_relaxed); }
    float getCoefficient() const noexcept { return coefficient; }

private:
    static constexpr std::uint32_t exponentMask = 0x7f800000u;

    /// A value with a zero exponent (denormal or -0.0) becomes +0.0, so a decay to 0 ends exactly there.
    static float flushToZero(float value) noexcept
    {
        return (std::bit_cast<std::uint32_t>(value) & exponentMask) != 0 ? value : 0.0f;
    }

    float timeConstant = 0.005f;
    int updateInterval = 1;
    float coefficient = 0.0f;
    float current = 0.0f;
    std::atomic<float> target{0.0f};
};

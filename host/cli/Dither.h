#pragma once
// TPDF dither for reducing float samples to 16 or 24 bits: the difference of two uniform random
// values of one step each, added before the file's rounding, so the rounding error becomes a steady
// noise floor instead of distortion that follows the signal. Seeded the same every run, so a render
// is repeatable. Main thread.

#include <cstdint>

class Dither final
{
public:
    /// Dither for samples reduced to `bits` (16 or 24); 0 gives none.
    explicit Dither(int bits) noexcept;

    /// `steps` (the sample scaled to the integer steps of the file) plus the dither, -1..1 steps.
    float apply(float steps) noexcept;
    bool active() const noexcept { return enabled; }

private:
    float uniform() noexcept;

    bool enabled;
    uint32_t state = 0x9E3779B9u;
};

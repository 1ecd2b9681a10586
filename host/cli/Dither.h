#pragma once
// TPDF dither for reducing float samples to 16 or 24 bits: the difference of two uniform random
// values of one step each, added before the file's rounding, so the rounding error becomes a steady
// noise floor instead of distortion that follows the signal. Seeded the same every run, so a render
// is repeatable. Main thread.

#include <cstdint>

class Dither final
{
public:
    /// Dither for `bits` (16 or 24); 0 gives none.
    explicit Dither(int bits) noexcept;

    /// `sample` plus the dither, in the float scale where 1 is full scale.
    float apply(float sample) noexcept;
    bool active() const noexcept { return stepSize > 0.0f; }

private:
    float uniform() noexcept;

    float stepSize;
    uint32_t state = 0x9E3779B9u;
};

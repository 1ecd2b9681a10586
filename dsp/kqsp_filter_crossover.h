#pragma once
// Base of the band-splitting filters: one input, a low and a high output at one split frequency in Hz.
// Its Q is only stored (the sections of a split keep their own). Audio thread.

#include "dsp/kqsp_filter.h"

class kqsp_filter_crossover : public kqsp_filter
{
public:
    /// A crossover is used through processSplit; process passes the input unchanged.
    float process(float x) noexcept override { return x; }
    /// Stores the value only.
    void setQ(float newQ) noexcept override { q = newQ; }
    /// Stores the value unchanged as Q.
    void setQNormalised(float normalisedValue) noexcept override { setQ(normalisedValue); }
    /// The sections keep their own coefficients; nothing to do here.
    void updateCoefficients() noexcept override {}
    /// Splits x: returns the low part and writes the high part. Audio thread.
    virtual float processSplit(float x, float& high) noexcept = 0;

protected:
    kqsp_filter_crossover(float frequencyHz, float q) noexcept : kqsp_filter(frequencyHz, q) {}
};

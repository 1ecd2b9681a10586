#pragma once
// Base of the filter blocks (biquad sections, crossover, ladder): a cutoff in Hz and a Q (for the
// ladder: its resonance). Setters ignore an unchanged value, so the frame can re-apply smoothed values
// every control tick for nothing. Audio or main thread under the host's serialisation.

#include "dsp/kqsp_block.h"

class kqsp_filter : public kqsp_block
{
public:
    kqsp_filter(float frequencyHz, float q) noexcept : frequencyHz(frequencyHz), q(q) {}

    /// Stores the rate in Hz, clears the state and recomputes the coefficients.
    void setSampleRate(float rateHz) noexcept override;
    /// Cutoff in Hz, below half the sample rate; an unchanged value does nothing.
    virtual void setFrequency(float hz) noexcept;
    /// Quality factor (> 0); an unchanged value does nothing.
    virtual void setQ(float newQ) noexcept;
    /// Maps a normalised control 0..1 to Q, per filter.
    virtual void setQNormalised(float normalisedValue) noexcept = 0;
    /// Recomputes the coefficients from the stored settings and rate.
    virtual void updateCoefficients() noexcept = 0;

    float getFrequency() const noexcept { return frequencyHz; }
    float getQ() const noexcept { return q; }

protected:
    float frequencyHz;
    float q;
};

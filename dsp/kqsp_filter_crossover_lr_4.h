#pragma once
// Four-pole (24 dB/octave) split in the two-cascaded-sections arrangement; the frame chains two per
// channel into low, mid and high bands. With the damped sections each output is 0.424 of the input at
// the split, in phase, so the two sum to an all-pass minus a small dip there. Audio thread.

#include "dsp/kqsp_filter_crossover.h"
#include "dsp/kqsp_filter_rbj.h"

class kqsp_filter_crossover_lr_4 final : public kqsp_filter_crossover
{
public:
    kqsp_filter_crossover_lr_4() noexcept;

    /// Clears the four sections.
    void reset() noexcept override;
    /// Stores the rate in Hz; every section clears its state and recomputes.
    void setSampleRate(float rateHz) noexcept override;
    /// Split frequency in Hz for all four sections; each recomputes only if the value changed.
    void setFrequency(float hz) noexcept override;
    /// Returns the low part of x and writes the high part. Audio thread.
    float processSplit(float x, float& high) noexcept override
    {
        high = highSectionB.process(highSectionA.process(x));
        return lowSectionB.process(lowSectionA.process(x));
    }

    const kqsp_filter_rbj_low_pass& getLowSectionA() const noexcept { return lowSectionA; }
    const kqsp_filter_rbj_high_pass& getHighSectionA() const noexcept { return highSectionA; }

    /// The sections by stage, for a caller that runs them in vector lanes: the first stage of each path
    /// (high A, low A) reads the input, the second (high B, low B) the first stage's output.
    kqsp_filter_rbj& highFirst() noexcept { return highSectionA; }
    kqsp_filter_rbj& lowFirst() noexcept { return lowSectionA; }
    kqsp_filter_rbj& highSecond() noexcept { return highSectionB; }
    kqsp_filter_rbj& lowSecond() noexcept { return lowSectionB; }

private:
    static constexpr float sectionQ = 0.707f;
    static constexpr float defaultFrequencyHz = 1000.0f;

    kqsp_filter_rbj_low_pass lowSectionB;
    kqsp_filter_rbj_low_pass lowSectionA;
    kqsp_filter_rbj_high_pass highSectionB;
    kqsp_filter_rbj_high_pass highSectionA;
};

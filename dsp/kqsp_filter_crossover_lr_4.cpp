#include "dsp/kqsp_filter_crossover_lr_4.h"

kqsp_filter_crossover_lr_4::kqsp_filter_crossover_lr_4() noexcept
    : kqsp_filter_crossover(defaultFrequencyHz, sectionQ)
{
    lowSectionB.setQ(sectionQ);
    lowSectionA.setQ(sectionQ);
    highSectionB.setQ(sectionQ);
    highSectionA.setQ(sectionQ);
}

void kqsp_filter_crossover_lr_4::reset() noexcept
{
    lowSectionB.reset();
    lowSectionA.reset();
    highSectionB.reset();
    highSectionA.reset();
}

void kqsp_filter_crossover_lr_4::setSampleRate(float rateHz) noexcept
{
    storeSampleRate(rateHz);
    lowSectionB.setSampleRate(rateHz);
    lowSectionA.setSampleRate(rateHz);
    highSectionB.setSampleRate(rateHz);
    highSectionA.setSampleRate(rateHz);
}

void kqsp_filter_crossover_lr_4::setFrequency(float hz) noexcept
{
    // The sections hold the split's frequency (nothing else sets theirs), so an unchanged value leaves
    // them alone without reading them: the frame re-applies the split at every control tick, and four
    // sections' lines per split would join the lines each block touches.
    if (hz == frequencyHz) return;
    frequencyHz = hz;
    lowSectionB.setFrequency(hz);
    lowSectionA.setFrequency(hz);
    highSectionB.setFrequency(hz);
    highSectionA.setFrequency(hz);
}

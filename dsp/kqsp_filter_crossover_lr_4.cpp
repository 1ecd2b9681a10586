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
    frequencyHz = hz;
    lowSectionB.setFrequency(hz);
    lowSectionA.setFrequency(hz);
    highSectionB.setFrequency(hz);
    highSectionA.setFrequency(hz);
}

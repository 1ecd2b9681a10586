/*
 * Stores each changed setting first, then calls the derived class's updateCoefficients(), which
 * takes no arguments and so depends on that order.
 */
#include "dsp/kqsp_filter.h"

void kqsp_filter::setSampleRate(float rateHz) noexcept
{
    storeSampleRate(rateHz);
    reset();
    updateCoefficients();
}

void kqsp_filter::setFrequency(float hz) noexcept
{
    if (hz == frequencyHz) return;
    frequencyHz = hz;
    updateCoefficients();
}

void kqsp_filter::setQ(float newQ) noexcept
{
    if (newQ == q) return;
    q = newQ;
    updateCoefficients();
}

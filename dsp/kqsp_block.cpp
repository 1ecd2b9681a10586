/*
 * Keeps three rate fields in step: 48000 Hz gives 48 samples per millisecond.
 */
#include "dsp/kqsp_block.h"

void kqsp_block::setSampleRate(float rateHz) noexcept
{
    storeSampleRate(rateHz);
}

void kqsp_block::storeSampleRate(float rateHz) noexcept
{
    sampleRate = rateHz;
    inverseSampleRate = 1.0f / rateHz;
    samplesPerMs = rateHz * 0.001f;
}

/*
 * Computes the expected output of a signal path sample by sample, for tests to compare with the
 * optimised frame. Each sample is limited and split into three bands, run through the band engines
 * side by side or in a chain, then through ladder and compressor, gained and limited. Before every
 * control interval, recover resets stages whose last outputs were not finite, then tick moves
 * gains, frequencies and meters one step. The stages communicate through Parts: lastOutputs feeds
 * recover, and the band peaks feed the meters in tick.
 */
#pragma once
// A plain, per-sample processing frame written step by step from the frame's definition, on the members
// of a zunSignalPath (through its test accessor, partsForTesting): the optimised zunSignalPath::process must
// give bit-identical samples. It reads the mode and the engine pointers at every sample, calls every engine,
// and keeps no state in locals.

#include "params/zunParameterIds.h"
#include "params/zunParameterManager.h"
#include "shell/zunSignalPath.h"

#include <cmath>

class zunReferenceFrame
{
public:
    static void process(zunSignalPath& signalPath, const float* const* inputs, float* const* outputs,
                        int sampleFrames, int inputChannels, int outputChannels,
                        const zunParameterManager& manager)
    {
        if (sampleFrames <= 0) return;
        Parts path = signalPath.partsForTesting();
        // Read once, so one mode holds for the whole call; only the whole number 1 selects the
        // series chain.
        const bool series = static_cast<int>(manager.getReal(kParamMode)) == 1;
        const bool stereo = outputChannels == 2;
        const int channels = stereo ? 2 : 1;
        // The second input is touched only when both sides have two channels, so inputs[1] may be
        // null in the other forms. One input to stereo feeds inputs[0] to both channels.
        const float* in[2] = {inputs[0], stereo && inputChannels == 2 ? inputs[1] : inputs[0]};
        for (int i = 0; i < sampleFrames; ++i)
        {
            // The counter carries over between calls, so ticks follow the stream and not the block
            // size. From 0 with an interval of 32, they fall before samples 0, 32, 64 and so on.
            if (path.controlCounter <= 0)
            {
                path.controlCounter = zunSignalPath::kControlInterval;
                recover(path, channels);
                tick(path, channels);
            }
            path.controlCounter -= 1;

            float y[2] = {0.0f, 0.0f};
            for (int ch = 0; ch < channels; ++ch)
                y[ch] = series ? seriesPath(path, ch, in[ch][i]) : multiPath(path, ch, in[ch][i]);

            float c[2] = {0.0f, 0.0f};
            if (stereo)
            {
                // Right runs before left because the ladders share one alternating offset across
                // instances; swapping the calls would give each channel the other's sign and
                // change the bits.
                const float fR = path.ladder[1].process(y[1]);
                const float fL = path.ladder[0].process(y[0]);
                path.compressor.processStereo(fL, fR, c[0], c[1]);
                path.lastOutputs[0].filtered = fL;
                path.lastOutputs[1].filtered = fR;
            }
            else
            {
                const float f = path.ladder[0].process(y[0]);
                c[0] = path.compressor.process(f);
                path.lastOutputs[0].filtered = f;
            }
            for (int ch = 0; ch < channels; ++ch)
            {
                // Stored before gain and limiting, since limit turns not-a-number into 0 and
                // recover would then miss a poisoned compressor.
                path.lastOutputs[ch].compressed = c[ch];
                outputs[ch][i] = limit(c[ch] * path.outputGain);
            }
        }
    }

private:
    using Parts = zunSignalPath::Parts;

    static float limit(float v)
    {
        if (v > 1.0f) return 1.0f;
        if (v < -1.0f) return -1.0f;
        // Not-a-number fails both comparisons above and is caught only here; infinities have
        // already become 1 or -1.
        if (v != v) return 0.0f;
        return v;
    }

    // Infinities become 1e30 in size, but not-a-number passes through and is left for recover to
    // deal with.
    static float limitInput(float x)
    {
        if (x > 1.0e30f) return 1.0e30f;
        if (x < -1.0e30f) return -1.0e30f;
        return x;
    }

    static void peak(float& p, float x)
    {
        // A not-a-number compares false, so it leaves the peak as it was.
        if (std::fabs(x) > p) p = std::fabs(x);
    }

    static void split(Parts& path, int ch, float input, float& low, float& mid, float& high)
    {
        const float x = limitInput(input) * path.inputGain;
        float upper = 0.0f;
        low = path.lowCrossover[ch].processSplit(x, upper);
        mid = path.highCrossover[ch].processSplit(upper, high);
        path.lastOutputs[ch].low = low;
        path.lastOutputs[ch].upper = upper;
        path.lastOutputs[ch].mid = mid;
        path.lastOutputs[ch].high = high;
    }

    static zunDistortEngine* engine(Parts& path, int band, int ch)
    {
        return path.currentEngine[band].load()->channel[ch];
    }

    // Peaks are taken before the band gains. The sum must stay mid, low, high, because float
    // addition in another order can round differently.
    static float multiPath(Parts& path, int ch, float input)
    {
        float low, mid, high;
        split(path, ch, input, low, mid, high);
        peak(path.lowPeak, low);
        peak(path.midPeak, mid);
        peak(path.highPeak, high);
        float y = engine(path, kBandMid, ch)->process(mid * path.midGain);
        y = y + engine(path, kBandLow, ch)->process(low * path.lowGain);
        y = y + engine(path, kBandHigh, ch)->process(high * path.highGain);
        return y;
    }

    // Sums the bands in the same order as multiPath, then chains the high, mid and low engines.
    // Each peak is the input of that band's engine, so the high meter follows the whole sum even
    // when highGain is 0.
    static float seriesPath(Parts& path, int ch, float input)
    {
        float low, mid, high;
        split(path, ch, input, low, mid, high);
        float s = mid * path.midGain;
        s = s + low * path.lowGain;
        s = s + high * path.highGain;
        const float a = engine(path, kBandHigh, ch)->process(s);
        const float b = engine(path, kBandMid, ch)->process(a);
        const float y = engine(path, kBandLow, ch)->process(b);
        peak(path.highPeak, s);
        peak(path.midPeak, a);
        peak(path.lowPeak, b);
        return y;
    }

    // Looks only at the latest sample, relying on bad values staying in a stage's running state.
    // The compressor is shared by the channels, so one bad channel resets it for both.
    static void recover(Parts& path, int channels)
    {
        bool compressorPoisoned = false;
        for (int ch = 0; ch < channels; ++ch)
        {
            const zunSignalPath::BlockOutputs& o = path.lastOutputs[ch];
            if (!std::isfinite(o.low) || !std::isfinite(o.upper)) path.lowCrossover[ch].reset();
            if (!std::isfinite(o.mid) || !std::isfinite(o.high)) path.highCrossover[ch].reset();
            if (!std::isfinite(o.filtered)) path.ladder[ch].reset();
            if (!std::isfinite(o.compressed)) compressorPoisoned = true;
        }
        if (compressorPoisoned) path.compressor.reset();
    }

    static void tick(Parts& path, int channels)
    {
        // Each smoother advances once per tick, outside the channel loop; inside it, stereo would
        // glide twice as fast as mono.
        const float hs = path.highSplitSmoother.tick();
        for (int ch = 0; ch < channels; ++ch)
            path.highCrossover[ch].setFrequency(hs);
        const float ls = path.lowSplitSmoother.tick();
        for (int ch = 0; ch < channels; ++ch)
            path.lowCrossover[ch].setFrequency(ls);
        path.highGain = path.highGainSmoother.tick();
        path.lowGain = path.lowGainSmoother.tick();
        path.midGain = path.midGainSmoother.tick();
        path.inputGain = path.inputSmoother.tick();
        path.outputGain = path.outputSmoother.tick();
        path.cutoff = path.cutoffSmoother.tick();
        for (int ch = 0; ch < channels; ++ch)
            path.ladder[ch].setFrequency(path.cutoff);
        const float c = path.compressSmoother.tick();
        // Attack, ratio and release blend equal ends, which is exactly the end.
        path.compressor.setAttack(0.0005f);
        path.compressor.setInputGain(10.0f * c);
        path.compressor.setOutputGain(18.0f * c);
        path.compressor.setRatio(1000.0f);
        path.compressor.setRelease(0.05f);
        // Goes from 0 at c = 0 to -30 at c = 1; c = 0.5 gives -15, with input gain 5 and output
        // gain 9.
        path.compressor.setThreshold(0.0f * (1.0f - c) - 30.0f * c);
        // The meters must take the peaks gathered since the last tick before these are cleared for
        // the next interval.
        path.highMeter.process(path.highPeak);
        path.lowMeter.process(path.lowPeak);
        path.midMeter.process(path.midPeak);
        path.highPeak = 0.0f;
        path.lowPeak = 0.0f;
        path.midPeak = 0.0f;
        path.shownLowMeter = path.lowMeter.getValue();
        path.shownMidMeter = path.midMeter.getValue();
        path.shownHighMeter = path.highMeter.getValue();
        path.shownLowGain = path.lowGain;
        path.shownMidGain = path.midGain;
        path.shownHighGain = path.highGain;
    }
};

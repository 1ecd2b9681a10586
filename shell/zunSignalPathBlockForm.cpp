// The block form of the frame: a call's runs between control ticks, each long run stage by stage over
// all its samples, each short one through the short form (zunSignalPathShortForm.cpp).

#include "shell/zunSignalPath.h"

#include "shell/zunFrameLimits.h"
#include "shell/zunMonoSplits.h"

#include "dsp/kqsp_compressor_mono_run.h"
#include "dsp/kqsp_compressor_run.h"

#include <algorithm>
#include <cmath>

namespace
{
using zunFrameLimits::limitInput;
using zunFrameLimits::limitToFullScale;

static_assert(zunSignalPath::kControlInterval <= kqsp_compressor_run::kLongestRun);
static_assert(zunSignalPath::kControlInterval <= kqsp_compressor_mono_run::kLongestRun);

struct RunGains
{
    float input, low, mid, high, output;
};

struct Peaks
{
    float low, mid, high;
};

/// A run's band signals per channel: [band][channel][sample], the split outputs, then the engine outputs.
using RunBands = float[kNumBands][kNumChannels][zunSignalPath::kControlInterval];

/// limitInput(in[i]) * gain for a run, four samples per step, ahead of the split's loop.
inline void levelRun(const float* in, int count, float gain, float* out) noexcept
{
    const kqsp_simd::f32x4 gains = kqsp_simd::fill4(gain);
    int i = 0;
    for (; i + 4 <= count; i += 4)
        kqsp_simd::storeUnaligned4(out + i,
                                   kqsp_simd::mul(limitInput(kqsp_simd::loadUnaligned4(in + i)), gains));
    for (; i < count; ++i)
        out[i] = limitInput(in[i]) * gain;
}

/// The largest magnitude of the samples and peak.
inline float raisePeak(float peak, const float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// The band stage of a channel, four samples per step: each lane does the scalar arithmetic, and the peaks are
// the same however the lanes' maxima combine, since every lane skips a not-a-number as std::max(peak, |x|)
// does and magnitudes have no signed zero.
/// The peak and the lanes' maxima, combined.
inline float largest(float peak, kqsp_simd::f32x4 lanes) noexcept
{
    alignas(16) float v[4];
    kqsp_simd::store4(v, lanes);
    return std::max(std::max(std::max(std::max(peak, v[0]), v[1]), v[2]), v[3]);
}

/// max(|x|, peak) per lane: a not-a-number leaves the peak.
inline kqsp_simd::f32x4 raiseLanes(kqsp_simd::f32x4 peak, kqsp_simd::f32x4 x) noexcept
{
    return kqsp_simd::maximum(kqsp_simd::andNot(kqsp_simd::fill4(-0.0f), x), peak);
}

/// raisePeak four samples per step: one maximum after another is a chain of dependent steps per sample,
/// four lanes shorten it to a quarter.
inline float raisePeakInLanes(float peak, const float* samples, int count) noexcept
{
    kqsp_simd::f32x4 peaks = kqsp_simd::zero4();
    int i = 0;
    for (; i + 4 <= count; i += 4)
        peaks = raiseLanes(peaks, kqsp_simd::load4(samples + i));
    return raisePeak(largest(peak, peaks), samples + i, count - i);
}

/// "Series": a channel's y = mid * gain + low * gain + high * gain in the engines' order, and the largest
/// |y|.
inline float sumBands(const RunBands& bands, int channel, const RunGains& gains, int count, float* y,
                      float peak) noexcept
{
    const float* low = bands[kBandLow][channel];
    const float* mid = bands[kBandMid][channel];
    const float* high = bands[kBandHigh][channel];
    const kqsp_simd::f32x4 lowGains = kqsp_simd::fill4(gains.low), midGains = kqsp_simd::fill4(gains.mid);
    const kqsp_simd::f32x4 highGains = kqsp_simd::fill4(gains.high);
    kqsp_simd::f32x4 peaks = kqsp_simd::zero4();
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const kqsp_simd::f32x4 sum =
            kqsp_simd::add(kqsp_simd::add(kqsp_simd::mul(kqsp_simd::load4(mid + i), midGains),
                                          kqsp_simd::mul(kqsp_simd::load4(low + i), lowGains)),
                           kqsp_simd::mul(kqsp_simd::load4(high + i), highGains));
        kqsp_simd::store4(y + i, sum);
        peaks = raiseLanes(peaks, sum);
    }
    peak = largest(peak, peaks);
    for (; i < count; ++i)
    {
        y[i] = mid[i] * gains.mid + low[i] * gains.low + high[i] * gains.high;
        peak = std::max(peak, std::fabs(y[i]));
    }
    return peak;
}

/// "Multi": a channel's band peaks before the band gains, and the gains applied in place.
inline Peaks gainBands(RunBands& bands, int channel, const RunGains& gains, int count, Peaks peaks) noexcept
{
    float* low = bands[kBandLow][channel];
    float* mid = bands[kBandMid][channel];
    float* high = bands[kBandHigh][channel];
    const kqsp_simd::f32x4 lowGains = kqsp_simd::fill4(gains.low), midGains = kqsp_simd::fill4(gains.mid);
    const kqsp_simd::f32x4 highGains = kqsp_simd::fill4(gains.high);
    kqsp_simd::f32x4 lowPeaks = kqsp_simd::zero4(), midPeaks = kqsp_simd::zero4(),
                     highPeaks = kqsp_simd::zero4();
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const kqsp_simd::f32x4 l = kqsp_simd::load4(low + i), m = kqsp_simd::load4(mid + i),
                               h = kqsp_simd::load4(high + i);
        lowPeaks = raiseLanes(lowPeaks, l);
        midPeaks = raiseLanes(midPeaks, m);
        highPeaks = raiseLanes(highPeaks, h);
        kqsp_simd::store4(mid + i, kqsp_simd::mul(m, midGains));
        kqsp_simd::store4(low + i, kqsp_simd::mul(l, lowGains));
        kqsp_simd::store4(high + i, kqsp_simd::mul(h, highGains));
    }
    peaks = {largest(peaks.low, lowPeaks), largest(peaks.mid, midPeaks), largest(peaks.high, highPeaks)};
    for (; i < count; ++i)
    {
        peaks.low = std::max(peaks.low, std::fabs(low[i]));
        peaks.mid = std::max(peaks.mid, std::fabs(mid[i]));
        peaks.high = std::max(peaks.high, std::fabs(high[i]));
        mid[i] = mid[i] * gains.mid;
        low[i] = low[i] * gains.low;
        high[i] = high[i] * gains.high;
    }
    return peaks;
}

/// The band's engine over the run; "Thru" passes its input bit for bit, so its call is skipped.
inline void runEngine(zunDistortEngine* engine, bool thru, float* samples, int count) noexcept
{
    if (!thru) engine->processBlock(samples, count);
}
} // namespace

template <bool series, bool stereo>
void zunSignalPath::processRunsAndTicks(const float* inLeft, const float* inRight, float* outLeft,
                                        float* outRight, int frames) noexcept
{
    constexpr int channels = stereo ? 2 : 1;
    int done = 0;
    while (done < frames)
    {
        if (controlCounter <= 0) startControlInterval<channels>();
        const int runLength = std::min(controlCounter, frames - done);
        if (runLength < kShortRun)
            processShortCall<series, stereo>(inLeft + done, stereo ? inRight + done : nullptr, outLeft + done,
                                             stereo ? outRight + done : nullptr, runLength);
        else
        {
            if constexpr (stereo)
                processStereoSpan<series>(inLeft + done, inRight + done, outLeft + done, outRight + done,
                                          runLength);
            else
                processSpan<series, false>(inLeft + done, nullptr, outLeft + done, nullptr, runLength);
            controlCounter -= runLength;
        }
        done += runLength;
    }
}

template <bool series>
void zunSignalPath::processStereoSpan(const float* inLeft, const float* inRight, float* outLeft,
                                      float* outRight, int count) noexcept
{
    processSpan<series, true>(inLeft, inRight, outLeft, outRight, count);
}

// A run between two control ticks goes through the path stage by stage, in the frame's order: input level
// and limit with the split of every sample; each band's engine over the whole run with the band gains,
// peaks and sum; then ladder, compressor, output level and limit sample by sample. Every block still sees
// its own samples in order, and blocks share no state, so the samples are the same as those of the path
// taken one sample at a time.
template <bool series, bool stereo>
void zunSignalPath::processSpan(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                int count) noexcept
{
    if (!lanesLoaded) loadLanes();
    // A mono run with no engine between the split and the ladder takes all its stages in one loop.
    if constexpr (!stereo)
        if (activeBands.load(std::memory_order_relaxed) == 0)
        {
            processMonoWithoutEngines<series>(inLeft, outLeft, count);
            return;
        }
    alignas(16) RunBands bands;
    if constexpr (stereo)
        splitBands<true>(inLeft, inRight, count, inputGain, bands);
    else
        splitMono(inLeft, count, inputGain, bands);
    alignas(16) float enginesOut[kNumChannels][kControlInterval];
    runBands<series, stereo>(bands, count, enginesOut);
    filterAndCompress<stereo>(enginesOut, outLeft, outRight, count, outputGain);
}

// "Multi": the band peaks before the band gains, each band's engine on its gained band, the engines'
// outputs summed mid, low, high. "Series": the gained bands summed mid, low, high, then the high, mid
// and low engines one after the other, each band's peak taken from its engine's input.
template <bool series, bool stereo>
void zunSignalPath::runBands(RunBands& bands, int count,
                             float (&enginesOut)[kNumChannels][kControlInterval]) noexcept
{
    constexpr int channels = stereo ? 2 : 1;
    const RunGains gains{inputGain, lowGain, midGain, highGain, outputGain};
    // The engine pointers are read once per run, which is at the latest at the next control tick.
    Peaks peaks{lowPeak, midPeak, highPeak};
    for (int channel = 0; channel < channels; ++channel)
    {
        zunDistortEngine* engine[kNumBands];
        bool thru[kNumBands];
        for (int band = 0; band < kNumBands; ++band)
        {
            engine[band] = currentEngine[band].load(std::memory_order_relaxed)->channel[channel];
            thru[band] = engine[band] == enginePool[band][channel][kEngineTypeThru].get();
        }
        float* low = bands[kBandLow][channel];
        float* mid = bands[kBandMid][channel];
        float* high = bands[kBandHigh][channel];
        float* y = enginesOut[channel];
        if constexpr (series)
        {
            peaks.high = sumBands(bands, channel, gains, count, y, peaks.high);
            runEngine(engine[kBandHigh], thru[kBandHigh], y, count);
            peaks.mid = raisePeakInLanes(peaks.mid, y, count);
            runEngine(engine[kBandMid], thru[kBandMid], y, count);
            peaks.low = raisePeakInLanes(peaks.low, y, count);
            runEngine(engine[kBandLow], thru[kBandLow], y, count);
        }
        else
        {
            peaks = gainBands(bands, channel, gains, count, peaks);
            runEngine(engine[kBandMid], thru[kBandMid], mid, count);
            runEngine(engine[kBandLow], thru[kBandLow], low, count);
            runEngine(engine[kBandHigh], thru[kBandHigh], high, count);
            for (int i = 0; i < count; ++i)
                y[i] = mid[i] + low[i] + high[i];
        }
    }
    lowPeak = peaks.low;
    midPeak = peaks.mid;
    highPeak = peaks.high;
}

// Input level and both splits of both channels: the two channels' first-stage sections (high and low
// path) in the four lanes of one step, their second stages in the next; four steps per stereo sample
// where the sections one by one take sixteen.
template <bool stereo>
void zunSignalPath::splitBands(const float* inLeft, const float* inRight, int count, float gain,
                               float (&bands)[kNumBands][kNumChannels][kControlInterval]) noexcept
{
    // Working copies for the loop, handed back at its end: the members need not be kept up to date at
    // every step.
    kqsp_biquad_lanes lowFirst = lowFirstLanes, lowSecond = lowSecondLanes;
    kqsp_biquad_lanes highFirst = highFirstLanes, highSecond = highSecondLanes;
    alignas(16) float lowOut[kControlInterval][4];  // upper L, low L, upper R, low R
    alignas(16) float highOut[kControlInterval][4]; // high L, mid L, high R, mid R
    for (int i = 0; i < count; ++i)
    {
        const float xLeft = limitInput(inLeft[i]) * gain;
        const float xRight = stereo ? limitInput(inRight[i]) * gain : xLeft;
        const kqsp_simd::f32x4 split =
            lowSecond.process(lowFirst.process(kqsp_simd::make4(xLeft, xLeft, xRight, xRight)));
        const kqsp_simd::f32x4 upper = kqsp_simd::shuffle<0, 0, 2, 2>(split, split);
        kqsp_simd::store4(lowOut[i], split);
        kqsp_simd::store4(highOut[i], highSecond.process(highFirst.process(upper)));
    }
    lowFirstLanes = lowFirst;
    lowSecondLanes = lowSecond;
    highFirstLanes = highFirst;
    highSecondLanes = highSecond;

    constexpr int channels = stereo ? 2 : 1;
    for (int channel = 0; channel < channels; ++channel)
    {
        const int lane = 2 * channel;
        for (int i = 0; i < count; ++i)
        {
            bands[kBandLow][channel][i] = lowOut[i][lane + 1];
            bands[kBandMid][channel][i] = highOut[i][lane + 1];
            bands[kBandHigh][channel][i] = highOut[i][lane];
        }
    }
}

// Input level and both splits of the left channel for the mono form: each split's two stages in one
// cascade lane set, one step per split and sample (zunMonoSplits). The right channel's sections stay.
void zunSignalPath::splitMono(const float* in, int count, float gain,
                              float (&bands)[kNumBands][kNumChannels][kControlInterval]) noexcept
{
    zunMonoSplits splits(lowFirstLanes, lowSecondLanes, highFirstLanes, highSecondLanes);
    const auto store = [&bands](int i, zunMonoSplits::Bands b)
    {
        bands[kBandLow][0][i] = b.low;
        bands[kBandMid][0][i] = b.mid;
        bands[kBandHigh][0][i] = b.high;
    };
    alignas(16) float levels[kControlInterval];
    levelRun(in, count, gain, levels);
    const auto level = [&levels](int i) { return levels[i]; };
    constexpr int lag = zunMonoSplits::kLag;
    static_assert(lag <= kShortRun, "every run that takes this form is long enough for the skew");
    splits.start(level(0), level(1), level(2), level(3));
    for (int i = lag; i < count; ++i)
        store(i - lag, splits.step(level(i)));
    store(count - 4, splits.finish<0>());
    store(count - 3, splits.finish<1>());
    store(count - 2, splits.finish<2>());
    store(count - 1, splits.finish<3>());
    splits.handBack(lowFirstLanes, lowSecondLanes, highFirstLanes, highSecondLanes);
}

// The mono form of a run whose bands all run "Thru": the blocks' steps in one loop, as a pipeline. With no
// engine between them, the split and the ladder can share a loop, and they must for mono to cost well
// under two thirds of stereo: the split's recursion and the ladder's feedback are each one long chain of
// dependent steps per sample, which in one loop overlap and stage by stage add up. So the ladder runs two
// samples behind the band sums and the compressor two behind the ladder, and each pass of the loop
// filters, compresses and splits samples that none of its other steps wait for.
template <bool series>
void zunSignalPath::processMonoWithoutEngines(const float* in, float* out, int count) noexcept
{
    const RunGains gains{inputGain, lowGain, midGain, highGain, outputGain};
    zunMonoSplits splits(lowFirstLanes, lowSecondLanes, highFirstLanes, highSecondLanes);
    kqsp_ladder_pair ladders = ladderLanes;         // a working copy for the loop
    ladders.loadCoefficients(ladder[0], ladder[1]); // the resonance may have changed since the last run
    // One filter call per sample: the shared value flips every sample. The right lane runs along.
    kqsp_simd::f64x2 offsets = kqsp_simd::fill2(kqsp_filter_kq_moog::getSharedOffset());
    float sumPeak = 0.0f; // "Series": every band's engine receives the recombined sum
    float compressed = 0.0f;
    alignas(16) float sums[kControlInterval];
    alignas(16) float filtered[kControlInterval];
    // Written here first: a store through the host's pointer could alias the compressor's state.
    alignas(16) float result[kControlInterval];
    // The steps inlined into the pipeline's loops, whatever the compiler's budget for this file says: a
    // call per step would cost more than the step.
    alignas(16) float levels[kControlInterval];
    levelRun(in, count, gains.input, levels);
    const auto level = [&levels](int i) __attribute__((always_inline))
    {
        return levels[i];
    };
    const auto sum = [&](int i, zunMonoSplits::Bands b) __attribute__((always_inline))
    {
        // "Thru" engines pass their input, so both modes sum the gained bands in the engines' order.
        const float y = b.mid * gains.mid + b.low * gains.low + b.high * gains.high;
        if constexpr (series) sumPeak = std::max(sumPeak, std::fabs(y));
        sums[i] = y;
    };
    const auto filter = [&](int i) __attribute__((always_inline))
    {
        filtered[i] =
            kqsp_simd::first(kqsp_simd::toFloat(ladders.process(kqsp_simd::fill2(sums[i]), offsets)));
        offsets = kqsp_simd::bitXor(offsets, kqsp_simd::fill2(-0.0));
    };
    const auto compress = [&](int i) __attribute__((always_inline))
    {
        compressed = compressor.processFast(filtered[i]);
        result[i] = limitToFullScale(compressed * gains.output);
    };
    // Step t of the pipeline: the splits take sample t and yield the bands of t - kSplitLag, the ladder
    // takes sample t - kFilterLag and the compressor sample t - kCompressLag.
    constexpr int kSplitLag = zunMonoSplits::kLag;
    constexpr int kLadderLag = 2;
    constexpr int kCompressorLag = 2;
    constexpr int kFilterLag = kSplitLag + kLadderLag;
    constexpr int kCompressLag = kFilterLag + kCompressorLag;
    static_assert(kCompressLag <= kShortRun);
    splits.start(level(0), level(1), level(2), level(3));
    for (int t = kSplitLag; t < kFilterLag; ++t)
        sum(t - kSplitLag, splits.step(level(t)));
    for (int t = kFilterLag; t < kCompressLag; ++t)
    {
        sum(t - kSplitLag, splits.step(level(t)));
        filter(t - kFilterLag);
    }
    for (int t = kCompressLag; t < count; ++t)
    {
        filter(t - kFilterLag);
        compress(t - kCompressLag);
        sum(t - kSplitLag, splits.step(level(t)));
    }
    // The run's samples are all in; the stages drain, the splits first with their last steps.
    const auto drain = [&](int t, zunMonoSplits::Bands b) __attribute__((always_inline))
    {
        filter(t - kFilterLag);
        compress(t - kCompressLag);
        sum(t - kSplitLag, b);
    };
    drain(count, splits.finish<0>());
    drain(count + 1, splits.finish<1>());
    drain(count + 2, splits.finish<2>());
    drain(count + 3, splits.finish<3>());
    static_assert(kSplitLag == 4, "one drain step per finish step");
    for (int t = count + kSplitLag; t < count + kFilterLag; ++t)
    {
        filter(t - kFilterLag);
        compress(t - kCompressLag);
    }
    for (int t = count + kFilterLag; t < count + kCompressLag; ++t)
        compress(t - kCompressLag);
    std::copy_n(result, count, out);

    splits.handBack(lowFirstLanes, lowSecondLanes, highFirstLanes, highSecondLanes);
    kqsp_filter_kq_moog::setSharedOffset(kqsp_simd::first(offsets));
    ladders.keepRight(ladderLanes);
    ladderLanes = ladders;
    lastOutputs[0].compressed = compressed; // the other blocks' last outputs are in their lanes
    if constexpr (series)
    {
        lowPeak = std::max(lowPeak, sumPeak);
        midPeak = std::max(midPeak, sumPeak);
        highPeak = std::max(highPeak, sumPeak);
    }
    else
    {
        const zunMonoSplits::Bands peaks = splits.peaks();
        lowPeak = std::max(lowPeak, peaks.low);
        midPeak = std::max(midPeak, peaks.mid);
        highPeak = std::max(highPeak, peaks.high);
    }
}

// Ladders, compressor, output level and limit. Both ladders run in the lanes of one step; they share one
// alternating anti-denormal value, which every filter call adds and then flips. The compressor's detector
// steps along with the ladders, its gains four at a time one group behind (kqsp_compressor_run; in mono
// kqsp_compressor_mono_run).
template <bool stereo>
void zunSignalPath::filterAndCompress(const float (&in)[kNumChannels][kControlInterval], float* outLeft,
                                      float* outRight, int count, float gain) noexcept
{
    kqsp_ladder_pair ladders = ladderLanes;         // a working copy for the loop
    ladders.loadCoefficients(ladder[0], ladder[1]); // the resonance may have changed since the last run
    if constexpr (!stereo)
    {
        // The compressor's envelope and settings as working copies for the loop (kqsp_compressor_mono_run).
        kqsp_compressor_mono_run::Samples samples;
        kqsp_compressor_mono_run run(compressor, samples);
        // One call per sample: the value flips every sample. The right lane runs along and is taken back.
        kqsp_simd::f64x2 offsets = kqsp_simd::fill2(kqsp_filter_kq_moog::getSharedOffset());
        run.steps(
            count, [&](int i) __attribute__((always_inline)) {
                const kqsp_simd::f32x4 filtered = kqsp_simd::toFloat(
                    ladders.process(kqsp_simd::lowToDouble(kqsp_simd::fill4(in[0][i])), offsets));
                offsets = kqsp_simd::bitXor(offsets, kqsp_simd::fill2(-0.0));
                return filtered;
            });
        kqsp_filter_kq_moog::setSharedOffset(kqsp_simd::first(offsets));
        ladders.keepRight(ladderLanes);
        ladderLanes = ladders;
        // Whole groups go straight to the host's buffer: after the loop a store through it makes the
        // compiler reload nothing, and a local buffer's copy cost more. The lanes of the last group that
        // lie beyond the run are not stored.
        const kqsp_simd::f32x4 outputLevel = kqsp_simd::fill4(gain);
        run.finish(
            count, [&](int first, kqsp_simd::f32x4 compressed) __attribute__((always_inline)) {
                const kqsp_simd::f32x4 y = limitToFullScale(kqsp_simd::mul(compressed, outputLevel));
                if (first + 4 <= count)
                    kqsp_simd::storeUnaligned4(outLeft + first, y);
                else
                {
                    alignas(16) float lanes[4];
                    kqsp_simd::store4(lanes, y);
                    std::copy_n(lanes, count - first, outLeft + first);
                }
            });
        lastOutputs[0].compressed = run.output(count - 1);
    }
    else
    {
        alignas(16) float filtered[kNumChannels][kControlInterval];
        kqsp_compressor_run run(compressor);
        const double d = kqsp_filter_kq_moog::getSharedOffset();
        // The right ladder runs first: it adds d, the left one -d, and after the pair d is back as it was.
        const kqsp_simd::f64x2 offsets = kqsp_simd::make2(-d, d);
        for (int i = 0; i < count; ++i)
        {
            const kqsp_simd::f64x2 x =
                kqsp_simd::lowToDouble(kqsp_simd::make4(in[0][i], in[1][i], 0.0f, 0.0f));
            const kqsp_simd::f32x4 pair = kqsp_simd::toFloat(ladders.process(x, offsets));
            const float left = kqsp_simd::first(pair);
            const float right = kqsp_simd::first(kqsp_simd::shuffle<1, 1, 1, 1>(pair, pair));
            filtered[0][i] = left;
            filtered[1][i] = right;
            run.step(i, compressor.stereoMagnitude(left, right));
        }
        ladderLanes = ladders;
        run.finish(count);

        // Written here first: a store through the host's pointers could alias the compressor's state,
        // and the compiler would then reload it every sample.
        alignas(16) float out[kNumChannels][kControlInterval];
        float compressedLeft = 0.0f, compressedRight = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            compressedLeft = compressor.stereo(filtered[0][i], run.gain(i));
            compressedRight = compressor.stereo(filtered[1][i], run.gain(i));
            out[1][i] = limitToFullScale(compressedRight * gain);
            out[0][i] = limitToFullScale(compressedLeft * gain);
        }
        std::copy_n(out[0], count, outLeft);
        lastOutputs[0].compressed = compressedLeft;
        std::copy_n(out[1], count, outRight);
        lastOutputs[1].compressed = compressedRight;
    }
}

template void zunSignalPath::processRunsAndTicks<false, false>(const float*, const float*, float*, float*,
                                                               int) noexcept;
template void zunSignalPath::processRunsAndTicks<false, true>(const float*, const float*, float*, float*,
                                                              int) noexcept;
template void zunSignalPath::processRunsAndTicks<true, false>(const float*, const float*, float*, float*,
                                                              int) noexcept;
template void zunSignalPath::processRunsAndTicks<true, true>(const float*, const float*, float*, float*,
                                                             int) noexcept;

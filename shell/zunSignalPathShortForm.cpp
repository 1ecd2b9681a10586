// The short form of the frame: a run shorter than kShortRun samples between two control ticks (small host
// blocks) one sample at a time.

#include "shell/zunSignalPath.h"

#include "shell/zunFrameLimits.h"

#include "dsp/kqsp_compressor_ahead.h"

#include <algorithm>
#include <cmath>

namespace
{
using zunFrameLimits::limitInput;
using zunFrameLimits::limitToFullScale;
} // namespace

template <bool series, bool stereo>
void zunSignalPath::processShortCall(const float* inLeft, const float* inRight, float* outLeft,
                                     float* outRight, int frames) noexcept
{
    // A single frame, the commonest small block, with its count known: no loop.
    if (frames == 1)
        processSamples<series, stereo>(inLeft, inRight, outLeft, outRight, 1);
    else
        processSamples<series, stereo>(inLeft, inRight, outLeft, outRight, frames);
    controlCounter -= frames;
}

// A short run (small host blocks) goes through the whole path one sample at a time, in the frame's
// order and with the blocks and lanes of processSpan, without its per-stage set-up, which would cost
// more than the run itself. Stereo carries both channels through every step side by side in vector
// lanes; mono carries the left channel and leaves the right channel's state as it is.
template <bool series, bool stereo>
void zunSignalPath::processSamples(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                   int count) noexcept
{
    if (!lanesLoaded) loadLanes();
    takeNewLadderSettings();
    // The ladders share one alternating anti-denormal value; stereo's pair adds -d and d and leaves it,
    // mono's single call flips it every sample.
    const double d = kqsp_filter_kq_moog::getSharedOffset();
    kqsp_simd::f64x2 offsets = stereo ? kqsp_simd::make2(-d, d) : kqsp_simd::fill2(d);
    kqsp_compressor_ahead compressorAhead; // stereo: the gain of the released envelope, formed ahead
    StereoSample compressed{lastOutputs[0].compressed, lastOutputs[1].compressed};
    for (int i = 0; i < count; ++i)
    {
        const SplitSample split = splitSample<stereo>(inLeft[i], stereo ? inRight[i] : 0.0f);
        // The compressor's exponent before the engines and its power after them: both wait only on the
        // envelope, so they run beside the engines' chain rather than after it.
        if constexpr (stereo) compressorAhead.prepareExponent(compressor);
        kqsp_simd::f64x2 mixed;
        if constexpr (stereo)
            mixed = bandsOfPair<series>(split);
        else
            mixed = bandsOfMonoSample<series>(split);
        if constexpr (stereo) compressorAhead.prepareGain();
        const kqsp_simd::f32x4 filtered = ladderSample<stereo>(mixed, offsets);
        compressed = compressSample<stereo>(filtered, compressorAhead);
        outLeft[i] = limitToFullScale(compressed.left * outputGain);
        if constexpr (stereo) outRight[i] = limitToFullScale(compressed.right * outputGain);
    }
    lastOutputs[0].compressed = compressed.left;
    if constexpr (stereo) lastOutputs[1].compressed = compressed.right;
    if constexpr (!stereo) kqsp_filter_kq_moog::setSharedOffset(kqsp_simd::first(offsets));
}

// Input level and limit, then both crossovers: the two channels' high and low path sections in the four
// lanes of one step per stage. Mono runs the right lanes along on the left input and takes their state
// back at each step, from the values that held it for the step (a copy kept for the end of the run
// would live across the engine calls).
template <bool stereo> zunSignalPath::SplitSample zunSignalPath::splitSample(float left, float right) noexcept
{
    const auto step = [](kqsp_biquad_lanes & lanes, kqsp_simd::f32x4 x) __attribute__((always_inline))
    {
        if constexpr (stereo) return lanes.process(x);
        const kqsp_biquad_lanes before = lanes;
        const kqsp_simd::f32x4 y = lanes.process(x);
        lanes.keepHalf<true>(before);
        return y;
    };
    const float xLeft = limitInput(left) * inputGain;
    const float xRight = stereo ? limitInput(right) * inputGain : xLeft;
    const kqsp_simd::f32x4 low =
        step(lowSecondLanes, step(lowFirstLanes, kqsp_simd::make4(xLeft, xLeft, xRight, xRight)));
    const kqsp_simd::f32x4 upper =
        step(highSecondLanes, step(highFirstLanes, kqsp_simd::shuffle<0, 0, 2, 2>(low, low)));
    return {low, upper};
}

// The band stage of one stereo sample: each band's two channels as a pair in lanes 0 and 1, straight
// from the split's lanes, through the band's engines in one call ("Warp" then takes both sines in one
// step). Every step on a pair does in each lane what the channel's scalar step does, in the same order.
// "Multi": peaks before the band gains, the engines' outputs summed mid, low, high. "Series": the gained
// bands summed mid, low, high, then the high, mid and low engines one after the other, each band's peak
// from its engine's input. The ladders' inputs in lanes 0 and 1.
template <bool series> kqsp_simd::f64x2 zunSignalPath::bandsOfPair(const SplitSample& split) noexcept
{
    const kqsp_simd::f32x4 lowBand = kqsp_simd::shuffle<1, 3, 1, 3>(split.low, split.low);
    const kqsp_simd::f32x4 midBand = kqsp_simd::shuffle<1, 3, 1, 3>(split.upper, split.upper);
    const kqsp_simd::f32x4 highBand = kqsp_simd::shuffle<0, 2, 0, 2>(split.upper, split.upper);
    if constexpr (series)
    {
        const kqsp_simd::f32x4 highInput =
            kqsp_simd::add(kqsp_simd::add(kqsp_simd::mul(midBand, kqsp_simd::fill4(midGain)),
                                          kqsp_simd::mul(lowBand, kqsp_simd::fill4(lowGain))),
                           kqsp_simd::mul(highBand, kqsp_simd::fill4(highGain)));
        const kqsp_simd::f32x4 midInput = runPairEngines(kBandHigh, highInput);
        const kqsp_simd::f32x4 lowInput = runPairEngines(kBandMid, midInput);
        raiseSeriesPairPeaks(lowInput, midInput, highInput);
        return kqsp_simd::lowToDouble(runPairEngines(kBandLow, lowInput));
    }
    else
    {
        raisePairPeak(lowPeak, lowBand);
        raisePairPeak(midPeak, midBand);
        raisePairPeak(highPeak, highBand);
        const kqsp_simd::f32x4 mid =
            runPairEngines(kBandMid, kqsp_simd::mul(midBand, kqsp_simd::fill4(midGain)));
        const kqsp_simd::f32x4 low =
            runPairEngines(kBandLow, kqsp_simd::mul(lowBand, kqsp_simd::fill4(lowGain)));
        const kqsp_simd::f32x4 high =
            runPairEngines(kBandHigh, kqsp_simd::mul(highBand, kqsp_simd::fill4(highGain)));
        return kqsp_simd::lowToDouble(kqsp_simd::add(kqsp_simd::add(mid, low), high));
    }
}

// The band stage of one mono sample, in the order of bandsOfPair: the left channel's engines on the
// sample, in place. The ladders' input in both lanes.
template <bool series> kqsp_simd::f64x2 zunSignalPath::bandsOfMonoSample(const SplitSample& split) noexcept
{
    alignas(16) float lowOut[4];  // upper L, low L, upper R, low R
    alignas(16) float highOut[4]; // high L, mid L, high R, mid R
    kqsp_simd::store4(lowOut, split.low);
    kqsp_simd::store4(highOut, split.upper);
    float low = lowOut[1], mid = highOut[1], high = highOut[0], y;
    if constexpr (series)
    {
        // The three engines one after the other on the same sample, in place: a copy between the calls
        // would add a store and a load to the sample's chain for every band.
        y = mid * midGain + low * lowGain + high * highGain;
        highPeak = std::max(highPeak, std::fabs(y));
        runMonoEngine(kBandHigh, y);
        midPeak = std::max(midPeak, std::fabs(y));
        runMonoEngine(kBandMid, y);
        lowPeak = std::max(lowPeak, std::fabs(y));
        runMonoEngine(kBandLow, y);
    }
    else
    {
        lowPeak = std::max(lowPeak, std::fabs(low));
        midPeak = std::max(midPeak, std::fabs(mid));
        highPeak = std::max(highPeak, std::fabs(high));
        mid = mid * midGain;
        low = low * lowGain;
        high = high * highGain;
        runMonoEngine(kBandMid, mid);
        runMonoEngine(kBandLow, low);
        runMonoEngine(kBandHigh, high);
        y = mid + low + high;
    }
    return kqsp_simd::lowToDouble(kqsp_simd::fill4(y));
}

kqsp_simd::f32x4 zunSignalPath::runPairEngines(int band, kqsp_simd::f32x4 pair) noexcept
{
    const BandEngines& engines = *currentEngine[band].load(std::memory_order_relaxed);
    return engines.channel[0]->processPair(*engines.channel[1], pair);
}

void zunSignalPath::runMonoEngine(int band, float& sample) noexcept
{
    currentEngine[band].load(std::memory_order_relaxed)->channel[0]->processBlock(&sample, 1);
}

void zunSignalPath::raisePairPeak(float& peak, kqsp_simd::f32x4 pair) noexcept
{
    peak = std::max(peak, std::fabs(kqsp_simd::first(pair)));
    peak = std::max(peak, std::fabs(kqsp_simd::first(kqsp_simd::shuffle<1, 1, 1, 1>(pair, pair))));
}

// The three engines' inputs (lanes 0 and 1) raise their peaks in one step at the end of the chain, three
// lanes at a time, as std::max(peak, |x|) left then right: a not-a-number leaves the peak.
void zunSignalPath::raiseSeriesPairPeaks(kqsp_simd::f32x4 low, kqsp_simd::f32x4 mid,
                                         kqsp_simd::f32x4 high) noexcept
{
    const kqsp_simd::f32x4 lowMid = kqsp_simd::lowToHigh(low, mid); // low L, low R, mid L, mid R
    const kqsp_simd::f32x4 sign = kqsp_simd::fill4(-0.0f);
    const kqsp_simd::f32x4 left = kqsp_simd::andNot(sign, kqsp_simd::shuffle<0, 2, 0, 0>(lowMid, high));
    const kqsp_simd::f32x4 right = kqsp_simd::andNot(sign, kqsp_simd::shuffle<1, 3, 1, 1>(lowMid, high));
    const kqsp_simd::f32x4 peaks = kqsp_simd::maximum(
        right, kqsp_simd::maximum(left, kqsp_simd::make4(lowPeak, midPeak, highPeak, 0.0f)));
    lowPeak = kqsp_simd::first(peaks);
    midPeak = kqsp_simd::first(kqsp_simd::shuffle<1, 1, 1, 1>(peaks, peaks));
    highPeak = kqsp_simd::first(kqsp_simd::highToLow(peaks, peaks));
}

// The ladders on the band sum: stereo's two in the lanes of one step; mono's left one, with the right
// lane run along and its state taken back.
template <bool stereo>
kqsp_simd::f32x4 zunSignalPath::ladderSample(kqsp_simd::f64x2 x, kqsp_simd::f64x2& offsets) noexcept
{
    if constexpr (stereo) return kqsp_simd::toFloat(ladderLanes.process(x, offsets));
    const kqsp_ladder_pair before = ladderLanes;
    const kqsp_simd::f32x4 y = kqsp_simd::toFloat(ladderLanes.process(x, offsets));
    ladderLanes.keepRight(before);
    offsets = kqsp_simd::bitXor(offsets, kqsp_simd::fill2(-0.0)); // one filter call: the value flips
    return y;
}

// The compressor on the ladders' outputs (lanes 0 and 1): stereo's detector on both channels with one
// gain for the pair, mono's on the left one.
template <bool stereo>
zunSignalPath::StereoSample zunSignalPath::compressSample(kqsp_simd::f32x4 filtered,
                                                          const kqsp_compressor_ahead& ahead) noexcept
{
    const float left = kqsp_simd::first(filtered);
    if constexpr (!stereo) return {compressor.processFast(left), 0.0f};
    const float right = kqsp_simd::first(kqsp_simd::shuffle<1, 1, 1, 1>(filtered, filtered));
    const float gain = ahead.gain(compressor, compressor.stereoMagnitude(left, right));
    return {compressor.stereo(left, gain), compressor.stereo(right, gain)};
}

template void zunSignalPath::processShortCall<false, false>(const float*, const float*, float*, float*,
                                                            int) noexcept;
template void zunSignalPath::processShortCall<false, true>(const float*, const float*, float*, float*,
                                                           int) noexcept;
template void zunSignalPath::processShortCall<true, false>(const float*, const float*, float*, float*,
                                                           int) noexcept;
template void zunSignalPath::processShortCall<true, true>(const float*, const float*, float*, float*,
                                                          int) noexcept;

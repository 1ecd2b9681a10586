#include "shell/zunSignalPath.h"

#include "shell/zunMonoSplits.h"

#include "dsp/kqsp_compressor_ahead.h"
#include "dsp/kqsp_compressor_mono_run.h"
#include "dsp/kqsp_compressor_run.h"
#include "dsp/kqsp_system_rate.h"
#include "engines/zunEngineFactory.h"
#include "params/zunParameterIds.h"
#include "params/zunParameterManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kModeSeries = 1;
constexpr int kTypeThru = 0;
constexpr int kKnobsPerBand = 3;
constexpr int kStereo = 2;

constexpr float kOutputTimeSeconds = 0.01f; // output level and compressor amount glide slower
constexpr float kCompressTimeSeconds = 0.01f;

// The meters step once per control tick, so their times are per step: a 10 µs attack (a new peak shows
// at the next tick) and a 100 ms release of audio.
constexpr float kMeterAttackSeconds = 10.0e-6f / zunSignalPath::kControlInterval; // 3.125e-7
constexpr float kMeterReleaseSeconds = 0.1f / zunSignalPath::kControlInterval;    // 0.003125

// Compressor settings as a function of the amount c 0..1: only input gain, output gain and threshold move.
constexpr float kAttackSeconds = 0.0005f;
constexpr float kReleaseSeconds = 0.05f;
constexpr float kRatio = 1000.0f;
constexpr float kMostInputGainDb = 10.0f;
constexpr float kMostOutputGainDb = 18.0f;
constexpr float kLowestThresholdDb = -30.0f;

// Input samples beyond this magnitude are limited to it, so that finite input of any size (up to the
// largest float, or an infinity) keeps every filter state finite: the crossovers, band gains and engines
// amplify by well under 1e6, far below the headroom of 1e38.
constexpr float kInputLimit = 1.0e30f;
constexpr float kFullScale = 1.0f;

/// A compressor setting at amount c 0..1, from its value at 0 to its value at 1: from * (1 - c) + to * c,
/// and exactly from when the ends are equal (in float the sum of the two products lands an ulp away for
/// some amounts).
inline float blendSetting(float from, float to, float c) noexcept
{
    return from == to ? from : from * (1.0f - c) + to * c;
}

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

// Knob values reach the engines limited to 0..1, not-a-number as 0: a host may send any float, and the
// engines turn knob values into integers (bit counts, error periods, oscillator steps), which is only
// defined for values in range.
inline float limitKnob(float x) noexcept
{
    return x >= 0.0f ? std::min(x, 1.0f) : 0.0f;
}

// Choice values are truncated toward zero; the comparisons come first because converting a float an
// int cannot hold (a huge or not-a-number value from a host) is undefined.
/// The engine type id 0..7 of a type parameter's real value, truncated and limited.
inline int wholeEngineType(float realValue) noexcept
{
    if (!(realValue >= 1.0f)) return kTypeThru;
    return realValue < kNumEngineTypes - 1 ? static_cast<int>(realValue) : kNumEngineTypes - 1;
}

/// The mode's real value truncated is 1 for "Series"; every other value is "Multi".
inline bool isSeriesMode(float realValue) noexcept
{
    return realValue >= kModeSeries && realValue < kModeSeries + 1;
}

/// Limits the input magnitude to kInputLimit; a not-a-number passes and is caught at the next tick. For
/// V = float or kqsp_simd::f32x4 (each lane alike), so every form limits the same way.
template <typename V> inline V limitInput(V x) noexcept
{
    using namespace kqsp_simd;
    return minimum(fillAs<V>(kInputLimit), maximum(fillAs<V>(-kInputLimit), x));
}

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

/// Full-scale limit; a not-a-number becomes 0. For V = float or kqsp_simd::f32x4 (each lane alike).
template <typename V> inline V limitToFullScale(V y) noexcept
{
    using namespace kqsp_simd;
    // max(-1, y) and min(1, y) keep a not-a-number y, which then fails the comparison with itself. A float
    // takes the result as a choice, which g++ compiles without leaving the floating-point unit.
    const V limited = minimum(fillAs<V>(kFullScale), maximum(fillAs<V>(-kFullScale), y));
    if constexpr (std::is_same_v<V, float>)
        return limited == limited ? limited : 0.0f;
    else
        return bitAnd(limited, equal(limited, limited));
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

zunSignalPath::zunSignalPath()
{
    for (int band = 0; band < kNumBands; ++band)
    {
        for (int channel = 0; channel < kNumChannels; ++channel)
            for (int type = 0; type < kNumEngineTypes; ++type)
            {
                enginePool[band][channel][type] = zunMakeEngine(type);
                bandEngines[band][type].channel[channel] = enginePool[band][channel][type].get();
            }
        currentEngine[band].store(&bandEngines[band][kTypeThru], std::memory_order_relaxed);
    }

    for (kqsp_smoother* smoother :
         {&inputSmoother, &outputSmoother, &lowGainSmoother, &midGainSmoother, &highGainSmoother,
          &cutoffSmoother, &compressSmoother, &lowSplitSmoother, &highSplitSmoother})
        smoother->setUpdateInterval(kControlInterval);
    outputSmoother.setTime(kOutputTimeSeconds);
    compressSmoother.setTime(kCompressTimeSeconds);

    for (kqsp_env* meter : {&lowMeter, &midMeter, &highMeter})
    {
        meter->init();
        meter->set(kqsp_env::kMsgAttackTime, kMeterAttackSeconds);
        meter->set(kqsp_env::kMsgReleaseTime, kMeterReleaseSeconds);
    }

    // The settings of a control tick at amount 0.
    compressor.setInputGain(0.0f);
    compressor.setThreshold(0.0f);
    compressor.setAttack(kAttackSeconds);
    compressor.setRelease(kReleaseSeconds);
    compressor.setRatio(kRatio);
    compressor.setOutputGain(0.0f);
}

void zunSignalPath::applyParameter(int index, float x, const zunParameterManager& manager) noexcept
{
    const auto p = [&manager](int i) { return manager.getProcessingValue(i); };
    switch (index)
    {
    case kParamHiXOver:
        highSplitSmoother.setTarget(manager.getReal(kParamHiXOver));
        break;
    case kParamLoXOver:
        lowSplitSmoother.setTarget(manager.getReal(kParamLoXOver));
        break;
    case kParamHiGain:
    case kParamHiActive:
        highGainSmoother.setTarget(p(kParamHiGain) * p(kParamHiActive));
        break;
    case kParamMidGain:
    case kParamMidActive:
        midGainSmoother.setTarget(p(kParamMidGain) * p(kParamMidActive));
        break;
    case kParamLoGain:
    case kParamLoActive:
        lowGainSmoother.setTarget(p(kParamLoGain) * p(kParamLoActive));
        break;
    case kParamMode:
        // Kept here so that a call reads one flag rather than looking the mode up in the manager.
        seriesMode.store(isSeriesMode(manager.getReal(kParamMode)), std::memory_order_relaxed);
        break;
    case kParamHiKnob1:
    case kParamHiKnob2:
    case kParamHiKnob3:
        setBandKnob(kBandHigh, index - kParamHiKnob1, x);
        break;
    case kParamHiType:
        switchEngine(kBandHigh, kParamHiKnob1, manager);
        break;
    case kParamMidKnob1:
    case kParamMidKnob2:
    case kParamMidKnob3:
        setBandKnob(kBandMid, index - kParamMidKnob1, x);
        break;
    case kParamMidType:
        switchEngine(kBandMid, kParamMidKnob1, manager);
        break;
    case kParamLoKnob1:
    case kParamLoKnob2:
    case kParamLoKnob3:
        setBandKnob(kBandLow, index - kParamLoKnob1, x);
        break;
    case kParamLoType:
        switchEngine(kBandLow, kParamLoKnob1, manager);
        break;
    case kParamFiltFreq:
        cutoffSmoother.setTarget(p(kParamFiltFreq));
        break;
    case kParamFiltResn:
        // Applied at once, not smoothed.
        resonance.store(x, std::memory_order_relaxed);
        for (kqsp_filter_kq_moog& filter : ladder)
            filter.setQNormalised(x);
        ladderSettingsStamp.fetch_add(
            1, std::memory_order_release); // the audio thread takes them at its next run
        break;
    case kParamInput:
        inputSmoother.setTarget(p(kParamInput));
        break;
    case kParamOutput:
        outputSmoother.setTarget(p(kParamOutput));
        break;
    case kParamCompress:
        compressSmoother.setTarget(x);
        break;
    default:
        break;
    }
}

void zunSignalPath::setBandKnob(int band, int knob, float x) noexcept
{
    for (zunDistortEngine* engine : currentEngine[band].load(std::memory_order_relaxed)->channel)
        engine->setKnob(knob, limitKnob(x));
}

void zunSignalPath::switchEngine(int band, int firstKnobIndex, const zunParameterManager& manager) noexcept
{
    // The type parameter sits right after the band's three knobs. Its real value is 0..7 for normalised
    // values 0..1; the limit keeps the pool index valid even for a value outside that range.
    const int typeId = wholeEngineType(manager.getReal(firstKnobIndex + kKnobsPerBand));
    currentEngine[band].store(&bandEngines[band][typeId], std::memory_order_relaxed);
    const unsigned bit = 1u << band;
    if (typeId == kTypeThru)
        activeBands.fetch_and(~bit, std::memory_order_relaxed);
    else
        activeBands.fetch_or(bit, std::memory_order_relaxed);
    // Nothing is reset: the engine resumes with the state it kept, and takes the present knob values.
    for (int channel = 0; channel < kNumChannels; ++channel)
    {
        zunDistortEngine* engine = enginePool[band][channel][typeId].get();
        for (int knob = 0; knob < kKnobsPerBand; ++knob)
            engine->setKnob(knob, limitKnob(manager.getReal(firstKnobIndex + knob)));
    }
}

void zunSignalPath::suspend(const zunParameterManager& manager) noexcept
{
    unloadLanes();
    for (kqsp_filter_crossover_lr_4& crossover : highCrossover)
        crossover.reset();
    for (kqsp_filter_crossover_lr_4& crossover : lowCrossover)
        crossover.reset();
    for (kqsp_filter_kq_moog& filter : ladder)
        filter.reset();
    compressor.reset();
    lastOutputs = {};

    const auto p = [&manager](int i) { return manager.getProcessingValue(i); };
    inputSmoother.setValue(p(kParamInput));
    outputSmoother.setValue(p(kParamOutput));
    lowGainSmoother.setValue(p(kParamLoGain) * p(kParamLoActive));
    midGainSmoother.setValue(p(kParamMidGain) * p(kParamMidActive));
    highGainSmoother.setValue(p(kParamHiGain) * p(kParamHiActive));
    cutoffSmoother.setValue(p(kParamFiltFreq));
    compressSmoother.setValue(p(kParamCompress));
    lowSplitSmoother.setValue(p(kParamLoXOver));
    highSplitSmoother.setValue(p(kParamHiXOver));

    lowPeak = 0.0f;
    midPeak = 0.0f;
    highPeak = 0.0f;
}

void zunSignalPath::setSampleRate(float rateHz) noexcept
{
    // A rate that is not finite and positive would turn every coefficient into not-a-number.
    if (!(rateHz > 0.0f) || !std::isfinite(rateHz) || rateHz == appliedSampleRate) return;
    unloadLanes();
    kqsp_setSystemSampleRate(rateHz);
    appliedSampleRate = rateHz;

    for (kqsp_filter_crossover_lr_4& crossover : highCrossover)
        crossover.setSampleRate(rateHz);
    for (kqsp_filter_crossover_lr_4& crossover : lowCrossover)
        crossover.setSampleRate(rateHz);
    for (auto& band : enginePool)
        for (auto& channel : band)
            for (auto& engine : channel)
                engine->setSampleRate(rateHz);
    for (kqsp_filter_kq_moog& filter : ladder)
        filter.setSampleRate(rateHz);
    compressor.setSampleRate(rateHz);
    for (kqsp_smoother* smoother :
         {&inputSmoother, &outputSmoother, &lowGainSmoother, &midGainSmoother, &highGainSmoother,
          &cutoffSmoother, &compressSmoother, &lowSplitSmoother, &highSplitSmoother})
        smoother->setSampleRate(rateHz);
    for (kqsp_env* meter : {&lowMeter, &midMeter, &highMeter})
        meter->setSampleRate(rateHz);
}

zunSignalPath::Parts zunSignalPath::partsForTesting() noexcept
{
    return {controlCounter,   lowCrossover,   highCrossover,    currentEngine,    ladder,
            compressor,       inputSmoother,  outputSmoother,   lowGainSmoother,  midGainSmoother,
            highGainSmoother, cutoffSmoother, compressSmoother, lowSplitSmoother, highSplitSmoother,
            inputGain,        outputGain,     lowGain,          midGain,          highGain,
            cutoff,           lowPeak,        midPeak,          highPeak,         lowMeter,
            midMeter,         highMeter,      shownLowMeter,    shownMidMeter,    shownHighMeter,
            shownLowGain,     shownMidGain,   shownHighGain,    lastOutputs};
}

zunMeterLevels zunSignalPath::getMeterLevels(const zunParameterManager& manager) const noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    const zunMeterLevels followers{shownLowMeter.load(relaxed), shownMidMeter.load(relaxed),
                                   shownHighMeter.load(relaxed)};
    if (isSeriesMode(manager.getReal(kParamMode))) return followers;
    return {followers.low * shownLowGain.load(relaxed), followers.mid * shownMidGain.load(relaxed),
            followers.high * shownHighGain.load(relaxed)};
}

void zunSignalPath::process(const float* const* inputs, float* const* outputs, int sampleFrames,
                            int inputChannels, int outputChannels) noexcept
{
    if (sampleFrames <= 0) return;
    const bool series = seriesMode.load(std::memory_order_relaxed);
    // Most calls of small host blocks fall between two control ticks: they run the short form and
    // nothing else, without the set-up of the loop over ticks and runs.
    const bool shortCall = sampleFrames < kShortRun && sampleFrames <= controlCounter;
    const float* inLeft = inputs[0];
    if (outputChannels == kStereo)
    {
        const float* inRight = inputChannels == kStereo ? inputs[1] : inputs[0];
        if (shortCall)
        {
            if (series)
                processShortCall<true, true>(inLeft, inRight, outputs[0], outputs[1], sampleFrames);
            else
                processShortCall<false, true>(inLeft, inRight, outputs[0], outputs[1], sampleFrames);
        }
        else if (series)
            processRunsAndTicks<true, true>(inLeft, inRight, outputs[0], outputs[1], sampleFrames);
        else
            processRunsAndTicks<false, true>(inLeft, inRight, outputs[0], outputs[1], sampleFrames);
    }
    else if (shortCall)
    {
        if (series)
            processShortCall<true, false>(inLeft, nullptr, outputs[0], nullptr, sampleFrames);
        else
            processShortCall<false, false>(inLeft, nullptr, outputs[0], nullptr, sampleFrames);
    }
    else if (series)
        processRunsAndTicks<true, false>(inLeft, nullptr, outputs[0], nullptr, sampleFrames);
    else
        processRunsAndTicks<false, false>(inLeft, nullptr, outputs[0], nullptr, sampleFrames);
}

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
            thru[band] = engine[band] == enginePool[band][channel][kTypeThru].get();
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

kqsp_biquad_lanes::Sections
zunSignalPath::laneSections(std::array<kqsp_filter_crossover_lr_4, kNumChannels>& split,
                            bool firstStage) noexcept
{
    kqsp_filter_crossover_lr_4& l = split[0];
    kqsp_filter_crossover_lr_4& r = split[1];
    if (firstStage) return {&l.highFirst(), &l.lowFirst(), &r.highFirst(), &r.lowFirst()};
    return {&l.highSecond(), &l.lowSecond(), &r.highSecond(), &r.lowSecond()};
}

void zunSignalPath::loadLanes() noexcept
{
    lowFirstLanes.load(laneSections(lowCrossover, true));
    lowSecondLanes.load(laneSections(lowCrossover, false));
    highFirstLanes.load(laneSections(highCrossover, true));
    highSecondLanes.load(laneSections(highCrossover, false));
    ladderLanes.load(ladder[0], ladder[1]);
    lanesLoaded = true;
}

zunSignalPath::Frequencies zunSignalPath::currentFrequencies() const noexcept
{
    return {{lowCrossover[0].getFrequency(), lowCrossover[1].getFrequency(), highCrossover[0].getFrequency(),
             highCrossover[1].getFrequency()},
            {ladder[0].getFrequency(), ladder[1].getFrequency()}};
}

void zunSignalPath::reloadLadderSettings(uint32_t stamp) noexcept
{
    ladderSettingsSeen = stamp;
    ladderLanes.loadCoefficients(ladder[0], ladder[1]);
}

void zunSignalPath::loadLaneCoefficients() noexcept
{
    lowFirstLanes.loadCoefficients(laneSections(lowCrossover, true));
    lowSecondLanes.loadCoefficients(laneSections(lowCrossover, false));
    highFirstLanes.loadCoefficients(laneSections(highCrossover, true));
    highSecondLanes.loadCoefficients(laneSections(highCrossover, false));
}

void zunSignalPath::unloadLanes() noexcept
{
    if (!lanesLoaded) return;
    lowFirstLanes.store(laneSections(lowCrossover, true));
    lowSecondLanes.store(laneSections(lowCrossover, false));
    highFirstLanes.store(laneSections(highCrossover, true));
    highSecondLanes.store(laneSections(highCrossover, false));
    ladderLanes.store(ladder[0], ladder[1]);
    lanesLoaded = false;
}

zunSignalPath::BlockOutputs zunSignalPath::lastBlockOutputs(int channel) noexcept
{
    BlockOutputs last;
    if (lanesLoaded)
    {
        const int lane = 2 * channel; // left high and low path, then right
        last.upper = lowSecondLanes.lastOutput(lane);
        last.low = lowSecondLanes.lastOutput(lane + 1);
        last.high = highSecondLanes.lastOutput(lane);
        last.mid = highSecondLanes.lastOutput(lane + 1);
        last.filtered = static_cast<float>(ladderLanes.lastOutput(channel));
    }
    else
    {
        last.upper = lowCrossover[channel].highSecond().getLane().y0;
        last.low = lowCrossover[channel].lowSecond().getLane().y0;
        last.high = highCrossover[channel].highSecond().getLane().y0;
        last.mid = highCrossover[channel].lowSecond().getLane().y0;
        last.filtered = static_cast<float>(ladder[channel].getLane().out4);
    }
    last.compressed = lastOutputs[channel].compressed;
    return last;
}

template <int channels> void zunSignalPath::startControlInterval() noexcept
{
    resetPoisonedBlocks<channels>();
    const Frequencies before = currentFrequencies();
    controlTick<channels>();
    controlCounter = kControlInterval;
    // New split frequencies or a new cutoff, of either channel (the mono form's ticks leave the right
    // channel behind until stereo resumes), mean new coefficients for the lanes.
    if (lanesLoaded)
    {
        const Frequencies after = currentFrequencies();
        if (after.splits != before.splits) loadLaneCoefficients();
        if (after.cutoffs != before.cutoffs) ladderLanes.loadCoefficients(ladder[0], ladder[1]);
    }
}

template <int channels> void zunSignalPath::resetPoisonedBlocks() noexcept
{
    // A filter fed a not-a-number keeps it in its memories, and every later output is not-a-number too;
    // so a non-finite last output is the sign. The reset costs a short transient, once.
    const auto finite = [](float a, float b) { return std::isfinite(a) && std::isfinite(b); };
    bool compressorPoisoned = false;
    for (int channel = 0; channel < channels; ++channel)
    {
        const BlockOutputs last = lastBlockOutputs(channel);
        if (!finite(last.low, last.upper) || !finite(last.mid, last.high) || !std::isfinite(last.filtered))
            unloadLanes(); // the resets below act on the blocks
        if (!finite(last.low, last.upper)) lowCrossover[channel].reset();
        if (!finite(last.mid, last.high)) highCrossover[channel].reset();
        if (!std::isfinite(last.filtered)) ladder[channel].reset();
        compressorPoisoned = compressorPoisoned || !std::isfinite(last.compressed);
    }
    if (compressorPoisoned) compressor.reset();
}

template <int channels> void zunSignalPath::controlTick() noexcept
{
    const float highSplitHz = highSplitSmoother.tick();
    for (int channel = 0; channel < channels; ++channel)
        highCrossover[channel].setFrequency(highSplitHz);
    const float lowSplitHz = lowSplitSmoother.tick();
    for (int channel = 0; channel < channels; ++channel)
        lowCrossover[channel].setFrequency(lowSplitHz);

    highGain = highGainSmoother.tick();
    lowGain = lowGainSmoother.tick();
    midGain = midGainSmoother.tick();
    inputGain = inputSmoother.tick();
    outputGain = outputSmoother.tick();

    cutoff = cutoffSmoother.tick();
    for (int channel = 0; channel < channels; ++channel)
        ladder[channel].setFrequency(cutoff);

    // Attack, ratio and release are blends of equal ends: they stay exactly where they are, so their
    // setters find nothing changed.
    const float c = compressSmoother.tick();
    compressor.setAttack(blendSetting(kAttackSeconds, kAttackSeconds, c));
    compressor.setInputGain(blendSetting(0.0f, kMostInputGainDb, c));
    compressor.setOutputGain(blendSetting(0.0f, kMostOutputGainDb, c));
    compressor.setRatio(blendSetting(kRatio, kRatio, c));
    compressor.setRelease(blendSetting(kReleaseSeconds, kReleaseSeconds, c));
    compressor.setThreshold(blendSetting(0.0f, kLowestThresholdDb, c));

    highMeter.process(highPeak);
    lowMeter.process(lowPeak);
    midMeter.process(midPeak);
    highPeak = 0.0f;
    lowPeak = 0.0f;
    midPeak = 0.0f;

    constexpr auto relaxed = std::memory_order_relaxed;
    shownLowMeter.store(lowMeter.getValue(), relaxed);
    shownMidMeter.store(midMeter.getValue(), relaxed);
    shownHighMeter.store(highMeter.getValue(), relaxed);
    shownLowGain.store(lowGain, relaxed);
    shownMidGain.store(midGain, relaxed);
    shownHighGain.store(highGain, relaxed);
}

#include "shell/zunSignalPath.h"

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

constexpr float kOutputTimeSeconds = 0.01f;   // output level and compressor amount glide slower
constexpr float kCompressTimeSeconds = 0.01f;

// The meters step once per control tick, so their times are per step: a 10 µs attack (a new peak shows
// at the next tick) and a 100 ms release of audio.
constexpr float kMeterAttackSeconds = 10.0e-6f / zunSignalPath::kControlInterval;  // 3.125e-7
constexpr float kMeterReleaseSeconds = 0.1f / zunSignalPath::kControlInterval;     // 0.003125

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

struct RunGains
{
    float input, low, mid, high, output;
};

struct Peaks
{
    float low, mid, high;
};

/// One channel's crossovers and current engines for a run of samples between two control ticks.
struct ChannelRun
{
    kqsp_filter_crossover_lr_4* lowSplit;
    kqsp_filter_crossover_lr_4* highSplit;
    zunDistortEngine* engine[kNumBands];
    bool thru[kNumBands]; // "Thru" passes its input bit for bit, so its call is skipped
};

inline float limitInput(float x) noexcept
{
    return std::min(std::max(x, -kInputLimit), kInputLimit); // a not-a-number passes and is caught at the tick
}

/// Full-scale limit; a not-a-number becomes 0.
inline float limitToFullScale(float y) noexcept
{
    const float limited = std::min(std::max(y, -kFullScale), kFullScale);
    return limited == limited ? limited : 0.0f;
}

inline float runEngine(zunDistortEngine* engine, bool thru, float x) noexcept
{
    return thru ? x : engine->process(x);
}

inline float raisePeak(float peak, float x) noexcept
{
    return std::max(peak, std::fabs(x));
}

/// Input level, band split and engines of one channel for one sample: the signal that enters the ladder.
template <bool series>
inline float runBands(ChannelRun& run, float input, const RunGains& gains, Peaks& peaks,
                      zunSignalPath::BlockOutputs& last) noexcept
{
    const float x = limitInput(input) * gains.input;
    float upper;
    float high;
    const float low = run.lowSplit->processSplit(x, upper);
    const float mid = run.highSplit->processSplit(upper, high);
    last.low = low;
    last.upper = upper;
    last.mid = mid;
    last.high = high;
    if constexpr (series)
    {
        const float sum = mid * gains.mid + low * gains.low + high * gains.high;
        const float a = runEngine(run.engine[kBandHigh], run.thru[kBandHigh], sum);
        const float b = runEngine(run.engine[kBandMid], run.thru[kBandMid], a);
        peaks.high = raisePeak(peaks.high, sum);
        peaks.mid = raisePeak(peaks.mid, a);
        peaks.low = raisePeak(peaks.low, b);
        return runEngine(run.engine[kBandLow], run.thru[kBandLow], b);
    }
    else
    {
        peaks.low = raisePeak(peaks.low, low);
        peaks.mid = raisePeak(peaks.mid, mid);
        peaks.high = raisePeak(peaks.high, high);
        // Called and summed mid, low, high.
        const float midOut = runEngine(run.engine[kBandMid], run.thru[kBandMid], mid * gains.mid);
        const float lowOut = runEngine(run.engine[kBandLow], run.thru[kBandLow], low * gains.low);
        const float highOut = runEngine(run.engine[kBandHigh], run.thru[kBandHigh], high * gains.high);
        return midOut + lowOut + highOut;
    }
}
} // namespace

zunSignalPath::zunSignalPath()
{
    for (int band = 0; band < kNumBands; ++band)
        for (int channel = 0; channel < kNumChannels; ++channel)
        {
            for (int type = 0; type < kNumEngineTypes; ++type)
                enginePool[band][channel][type] = zunMakeEngine(type);
            currentEngine[band][channel].store(enginePool[band][channel][kTypeThru].get(),
                                               std::memory_order_relaxed);
        }

    for (kqsp_smoother* smoother : {&inputSmoother, &outputSmoother, &lowGainSmoother, &midGainSmoother,
                                    &highGainSmoother, &cutoffSmoother, &compressSmoother, &lowSplitSmoother,
                                    &highSplitSmoother})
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
        break; // read by process at every call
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
    for (int channel = 0; channel < kNumChannels; ++channel)
        currentEngine[band][channel].load(std::memory_order_relaxed)->setKnob(knob, x);
}

void zunSignalPath::switchEngine(int band, int firstKnobIndex, const zunParameterManager& manager) noexcept
{
    // The type parameter sits right after the band's three knobs. Its real value is 0..7 for normalised
    // values 0..1; the limit keeps the pool index valid even for a value outside that range.
    const int typeId = std::clamp(static_cast<int>(manager.getReal(firstKnobIndex + kKnobsPerBand)), 0,
                                  kNumEngineTypes - 1);
    for (int channel = 0; channel < kNumChannels; ++channel)
        currentEngine[band][channel].store(enginePool[band][channel][typeId].get(), std::memory_order_relaxed);
    // Nothing is reset: the engine resumes with the state it kept, and takes the present knob values.
    for (int channel = 0; channel < kNumChannels; ++channel)
    {
        zunDistortEngine* engine = enginePool[band][channel][typeId].get();
        for (int knob = 0; knob < kKnobsPerBand; ++knob)
            engine->setKnob(knob, manager.getReal(firstKnobIndex + knob));
    }
}

void zunSignalPath::suspend(const zunParameterManager& manager) noexcept
{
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
    if (!(rateHz > 0.0f) || !std::isfinite(rateHz) || rateHz == appliedSampleRate)
        return;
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
    for (kqsp_smoother* smoother : {&inputSmoother, &outputSmoother, &lowGainSmoother, &midGainSmoother,
                                    &highGainSmoother, &cutoffSmoother, &compressSmoother, &lowSplitSmoother,
                                    &highSplitSmoother})
        smoother->setSampleRate(rateHz);
    for (kqsp_env* meter : {&lowMeter, &midMeter, &highMeter})
        meter->update();
}

zunMeterLevels zunSignalPath::getMeterLevels(const zunParameterManager& manager) const noexcept
{
    const zunMeterLevels followers{lowMeter.getValue(), midMeter.getValue(), highMeter.getValue()};
    if (static_cast<int>(manager.getReal(kParamMode)) == kModeSeries)
        return followers;
    return {followers.low * lowGain, followers.mid * midGain, followers.high * highGain};
}

void zunSignalPath::process(const float* const* inputs, float* const* outputs, int sampleFrames,
                            int inputChannels, int outputChannels, const zunParameterManager& manager) noexcept
{
    if (sampleFrames <= 0)
        return;
    const bool series = static_cast<int>(manager.getReal(kParamMode)) == kModeSeries;
    const float* inLeft = inputs[0];
    if (outputChannels == kStereo)
    {
        const float* inRight = inputChannels == kStereo ? inputs[1] : inputs[0];
        if (series)
            processRun<true, true>(inLeft, inRight, outputs[0], outputs[1], sampleFrames);
        else
            processRun<false, true>(inLeft, inRight, outputs[0], outputs[1], sampleFrames);
    }
    else if (series)
        processRun<true, false>(inLeft, nullptr, outputs[0], nullptr, sampleFrames);
    else
        processRun<false, false>(inLeft, nullptr, outputs[0], nullptr, sampleFrames);
}

template <bool series, bool stereo>
void zunSignalPath::processRun(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                               int frames) noexcept
{
    constexpr int channels = stereo ? 2 : 1;
    int done = 0;
    while (done < frames)
    {
        if (controlCounter <= 0)
        {
            resetPoisonedBlocks<channels>();
            controlTick<channels>();
            controlCounter = kControlInterval;
        }
        const int runLength = std::min(controlCounter, frames - done);

        // Controls, engines and peaks stay in locals for the run; the engine pointers are read once per
        // run, which is at the latest at the next control tick.
        const RunGains gains{inputGain, lowGain, midGain, highGain, outputGain};
        Peaks peaks{lowPeak, midPeak, highPeak};
        ChannelRun run[channels];
        for (int channel = 0; channel < channels; ++channel)
        {
            run[channel].lowSplit = &lowCrossover[channel];
            run[channel].highSplit = &highCrossover[channel];
            for (int band = 0; band < kNumBands; ++band)
            {
                run[channel].engine[band] = currentEngine[band][channel].load(std::memory_order_relaxed);
                run[channel].thru[band] = run[channel].engine[band] == enginePool[band][channel][kTypeThru].get();
            }
        }
        BlockOutputs last[channels];
        for (int channel = 0; channel < channels; ++channel)
            last[channel] = lastOutputs[channel];

        const float* inL = inLeft + done;
        float* outL = outLeft + done;
        if constexpr (stereo)
        {
            const float* inR = inRight + done;
            float* outR = outRight + done;
            kqsp_filter_kq_moog& ladderLeft = ladder[0];
            kqsp_filter_kq_moog& ladderRight = ladder[1];
            for (int i = 0; i < runLength; ++i)
            {
                const float yLeft = runBands<series>(run[0], inL[i], gains, peaks, last[0]);
                const float yRight = runBands<series>(run[1], inR[i], gains, peaks, last[1]);
                // Right first: the ladders share one alternating anti-denormal value.
                const float filteredRight = ladderRight.process(yRight);
                const float filteredLeft = ladderLeft.process(yLeft);
                float compressedLeft;
                float compressedRight;
                compressor.processStereo(filteredLeft, filteredRight, compressedLeft, compressedRight);
                last[0].filtered = filteredLeft;
                last[1].filtered = filteredRight;
                last[0].compressed = compressedLeft;
                last[1].compressed = compressedRight;
                outL[i] = limitToFullScale(compressedLeft * gains.output);
                outR[i] = limitToFullScale(compressedRight * gains.output);
            }
        }
        else
        {
            kqsp_filter_kq_moog& ladderMono = ladder[0];
            for (int i = 0; i < runLength; ++i)
            {
                const float y = runBands<series>(run[0], inL[i], gains, peaks, last[0]);
                const float filtered = ladderMono.process(y);
                const float compressed = compressor.process(filtered);
                last[0].filtered = filtered;
                last[0].compressed = compressed;
                outL[i] = limitToFullScale(compressed * gains.output);
            }
        }

        for (int channel = 0; channel < channels; ++channel)
            lastOutputs[channel] = last[channel];
        lowPeak = peaks.low;
        midPeak = peaks.mid;
        highPeak = peaks.high;
        controlCounter -= runLength;
        done += runLength;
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
        const BlockOutputs& last = lastOutputs[channel];
        if (!finite(last.low, last.upper))
            lowCrossover[channel].reset();
        if (!finite(last.mid, last.high))
            highCrossover[channel].reset();
        if (!std::isfinite(last.filtered))
            ladder[channel].reset();
        compressorPoisoned = compressorPoisoned || !std::isfinite(last.compressed);
    }
    if (compressorPoisoned)
        compressor.reset();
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

    // Attack, ratio and release are written as blends of equal ends, so they stay where they are.
    const float c = compressSmoother.tick();
    compressor.setAttack(kAttackSeconds * c + kAttackSeconds * (1.0f - c));
    compressor.setInputGain(kMostInputGainDb * c);
    compressor.setOutputGain(kMostOutputGainDb * c);
    compressor.setRatio(kRatio * c + kRatio * (1.0f - c));
    compressor.setRelease(kReleaseSeconds * c + kReleaseSeconds * (1.0f - c));
    compressor.setThreshold(0.0f * (1.0f - c) + kLowestThresholdDb * c);

    highMeter.process(highPeak);
    lowMeter.process(lowPeak);
    midMeter.process(midPeak);
    highPeak = 0.0f;
    lowPeak = 0.0f;
    midPeak = 0.0f;
}

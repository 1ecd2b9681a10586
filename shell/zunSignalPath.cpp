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

/// A compressor setting at amount c 0..1, from its value at 0 to its value at 1: from * (1 - c) + to * c,
/// and exactly from when the ends are equal (in float the sum of the two products lands an ulp away for
/// some amounts).
inline float blendSetting(float from, float to, float c) noexcept
{
    return from == to ? from : from * (1.0f - c) + to * c;
}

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
    if (!(realValue >= 1.0f)) return kEngineTypeThru;
    return realValue < kNumEngineTypes - 1 ? static_cast<int>(realValue) : kNumEngineTypes - 1;
}

/// The mode's real value truncated is 1 for "Series"; every other value is "Multi".
inline bool isSeriesMode(float realValue) noexcept
{
    return realValue >= kModeSeries && realValue < kModeSeries + 1;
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
        currentEngine[band].store(&bandEngines[band][kEngineTypeThru], std::memory_order_relaxed);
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
    if (typeId == kEngineTypeThru)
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

// The run forms call the control interval from their own units.
template void zunSignalPath::startControlInterval<1>() noexcept;
template void zunSignalPath::startControlInterval<2>() noexcept;

#include "host/cli/EngineCurves.h"

#include "engines/zunEngineTable.h"
#include "host/cli/SignalSummary.h"
#include "params/zunParameterIds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr int kBlockFrames = 512;
constexpr int kSteps = 201;          // staircase levels from -1 to +1
constexpr int kStepFrames = 480;     // 10 ms each; the last half is read
constexpr int kLeadInFrames = 24000; // silence while the controls glide in
constexpr int kSineFrames = 48000;
constexpr int kNumSettings = 3;
// Band gains of -6.02 dB make the whole chain pass the input unchanged with "Thru"; the engine then
// works on half the input level and the chain doubles its output again after it.
constexpr const char* kBandGain = "-6.0206dB";
constexpr const char* kOutputLevel = "0dB";

// The knob that shapes each engine most, its settings, and the settings of the other two.
struct KnobPlan
{
    int varied;
    float settings[kNumSettings];
    float others[3];
};
constexpr KnobPlan kPlans[kNumEngineTypes] = {
    {0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, // Thru
    {0, {0.0f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f}}, // Fuzz: AMT
    {0, {0.0f, 0.3f, 1.0f}, {0.0f, 0.0f, 0.0f}}, // Saturate: AMT
    {0, {0.3f, 0.6f, 1.0f}, {0.0f, 0.5f, 0.0f}}, // Distort: AMT (mix) at half GAIN
    {0, {0.0f, 0.2f, 1.0f}, {0.0f, 0.6f, 0.8f}}, // Clip: GAIN, limits -0.6 and +0.8
    {0, {0.0f, 0.3f, 1.0f}, {0.0f, 0.0f, 0.0f}}, // Warp: FREQ
    {1, {0.6f, 0.8f, 0.9f}, {0.0f, 0.0f, 0.0f}}, // Degrade: BITS at full rate, no errors
    {0, {0.3f, 0.7f, 1.0f}, {0.0f, 0.2f, 0.5f}}, // RingMod: AMT at 200 Hz, SHAPE 0.5
};

int knobIndex(int band, int knob)
{
    static constexpr int kLowKnobs[3] = {kParamLoKnob1, kParamLoKnob2, kParamLoKnob3};
    (void)band;
    return kLowKnobs[knob];
}

// Runs `input` (mono, fed to both inputs) through the session and returns the left output.
std::vector<float> run(PluginSession& plugin, const std::vector<float>& input)
{
    plugin.start(static_cast<float>(EngineCurves::kSampleRateHz), kBlockFrames, true, true);
    std::vector<float> output(input.size());
    std::vector<float> in[2] = {std::vector<float>(kBlockFrames), std::vector<float>(kBlockFrames)};
    std::vector<float> out[2] = {std::vector<float>(kBlockFrames), std::vector<float>(kBlockFrames)};
    float* const inputs[2] = {in[0].data(), in[1].data()};
    float* const outputs[2] = {out[0].data(), out[1].data()};
    for (std::size_t start = 0; start < input.size(); start += kBlockFrames)
    {
        const std::size_t frames = std::min<std::size_t>(kBlockFrames, input.size() - start);
        for (auto& channel : in)
            std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(start), frames, channel.begin());
        plugin.process(inputs, outputs, static_cast<int>(frames));
        std::copy_n(out[0].begin(), frames, output.begin() + static_cast<std::ptrdiff_t>(start));
    }
    plugin.stop();
    return output;
}

bool setUp(PluginSession& plugin, int engineType, const KnobPlan& plan, float knobValue, std::string& error)
{
    const struct
    {
        int index;
        const char* text;
    } settings[] = {{kParamMode, "Series"},       {kParamHiType, "Thru"},     {kParamMidType, "Thru"},
                    {kParamHiGain, kBandGain},    {kParamMidGain, kBandGain}, {kParamLoGain, kBandGain},
                    {kParamHiActive, "On"},       {kParamMidActive, "On"},    {kParamLoActive, "On"},
                    {kParamFiltFreq, "20000Hz"},  {kParamFiltResn, "0"},      {kParamInput, "0dB"},
                    {kParamOutput, kOutputLevel}, {kParamCompress, "0"}};
    for (const auto& setting : settings)
        if (!plugin.setParameterText(setting.index, setting.text))
        {
            error = "the plug-in refused '" + std::string(setting.text) + "' for " +
                    plugin.parameterName(setting.index);
            return false;
        }
    plugin.setParameterText(kParamLoType, zunEngineType(engineType).name);
    for (int knob = 0; knob < 3; ++knob)
        plugin.setParameter(knobIndex(0, knob), knob == plan.varied ? knobValue : plan.others[knob]);
    return true;
}
} // namespace

bool EngineCurves::measure(const std::string& library, int engineType, EngineCurveSet& set,
                           std::string& error)
{
    const KnobPlan& plan = kPlans[engineType];
    set.engineType = engineType;
    set.variedKnob = plan.varied;
    set.curves.clear();

    std::vector<float> staircase(kLeadInFrames, 0.0f);
    for (int step = 0; step < kSteps; ++step)
        staircase.insert(staircase.end(), kStepFrames,
                         -1.0f + 2.0f * static_cast<float>(step) / (kSteps - 1));
    std::vector<float> sine(kLeadInFrames + kSineFrames);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(kSineAmplitude * std::sin(2.0 * std::numbers::pi * kSineHz *
                                                               static_cast<double>(i) / kSampleRateHz));

    for (float knobValue : plan.settings)
    {
        EngineCurve curve;
        curve.knobValue = knobValue;
        for (const bool forSpectrum : {false, true})
        {
            PluginSession plugin; // a fresh instance, so no engine state carries over
            if (!plugin.open(library, error) || !setUp(plugin, engineType, plan, knobValue, error))
                return false;
            const std::vector<float> output = run(plugin, forSpectrum ? sine : staircase);
            if (forSpectrum)
            {
                SignalSummary summary(1, kSampleRateHz, kSineFrames, 1);
                const float* samples = output.data() + kLeadInFrames;
                summary.add(&samples, kSineFrames);
                curve.spectrumDb = summary.spectrumDb();
                continue;
            }
            for (int step = 0; step < kSteps; ++step)
            {
                const auto first = output.begin() + kLeadInFrames + step * kStepFrames + kStepFrames / 2;
                const auto [low, high] = std::minmax_element(first, first + kStepFrames / 2);
                curve.input.push_back(-1.0 + 2.0 * step / (kSteps - 1));
                curve.low.push_back(*low);
                curve.high.push_back(*high);
            }
        }
        set.curves.push_back(std::move(curve));
        if (engineType == 0) break; // Thru has no knobs: one curve says it all
    }
    return true;
}

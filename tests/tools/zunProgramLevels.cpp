#include "tests/tools/zunProgramLevels.h"

#include "engines/zunEngineTable.h"
#include "host/cli/DemoSignal.h"
#include "params/zunFactoryPrograms.h"
#include "shell/Ferrovox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
constexpr int kRateHz = 44100;
constexpr int kSettleFrames = kRateHz / 2; // the controls glide in from 0 on a fresh instance
constexpr int kMeasuredFrames = 4 * kRateHz;
constexpr int kIdleMeasuredFrames = 2 * kRateHz; // long enough for the slowest release to show its end
constexpr int kBlockFrames = 512;
constexpr unsigned kLeftSeed = 1;
constexpr unsigned kRightSeed = 2;
constexpr int kGivenPrograms[] = {0, 1, 2, 7, 24, 29, 40, 63};

constexpr double kDbfsFloor = -999.0;

// The host of an offline render: it answers the version request, so every pin counts as connected.
intptr_t offlineHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The same host with only the first pin of each side connected: the plug-in runs its mono form.
intptr_t monoHost(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (opcode == audioMasterPinConnected) return index == 0 ? 0 : 1;
    return offlineHost(effect, opcode, index, value, ptr, opt);
}

struct zunStereoSignal
{
    std::vector<float> left, right;
};

// As a host starts an instance: rate, block size, program, resume; then blocks of audio. In the mono
// form only the left input is read and only the left output written.
zunStereoSignal render(int program, const zunStereoSignal& input, zunOutputForm form, int rateHz = kRateHz)
{
    Ferrovox effect(form == zunOutputForm::mono ? monoHost : offlineHost);
    effect.setSampleRate(static_cast<float>(rateHz));
    effect.setBlockSize(kBlockFrames);
    effect.setProgram(program);
    effect.resume();
    const int frames = static_cast<int>(input.left.size());
    zunStereoSignal output{std::vector<float>(frames), std::vector<float>(frames)};
    for (int start = 0; start < frames; start += kBlockFrames)
    {
        const int n = std::min(kBlockFrames, frames - start);
        float* in[2] = {const_cast<float*>(input.left.data()) + start,
                        const_cast<float*>(input.right.data()) + start};
        float* out[2] = {output.left.data() + start, output.right.data() + start};
        effect.processReplacing(in, out, n);
    }
    return output;
}

// Silence as "-inf", anything else to a tenth of a decibel.
std::string idleText(double magnitude)
{
    if (magnitude <= 0.0) return "-inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", zunDbfs(magnitude));
    return text;
}

// The larger |mean| of the two channels from frame `first` on.
double largestMean(const zunStereoSignal& signal, int first)
{
    double largest = 0.0;
    for (const std::vector<float>* channel : {&signal.left, &signal.right})
    {
        double sum = 0.0;
        for (std::size_t i = static_cast<std::size_t>(first); i < channel->size(); ++i)
            sum += (*channel)[i];
        largest = std::max(largest, std::fabs(sum / static_cast<double>(channel->size() - first)));
    }
    return largest;
}

int engineTypeOf(float normalisedValue)
{
    return static_cast<int>(std::floor(normalisedValue * (kNumEngineTypes - 1) + 0.5f));
}
} // namespace

std::vector<float> zunPinkNoise(int frames, unsigned seed, double levelDb)
{
    // White noise from a linear congruential generator, through a sum of first-order low-passes whose
    // poles are spread so the sum falls 3 dB per octave over the audio band.
    std::uint32_t state = seed * 2654435761u + 1u;
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    std::vector<double> pink(frames);
    double sumOfSquares = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        b0 = 0.99886 * b0 + white * 0.0555179;
        b1 = 0.99332 * b1 + white * 0.0750759;
        b2 = 0.96900 * b2 + white * 0.1538520;
        b3 = 0.86650 * b3 + white * 0.3104856;
        b4 = 0.55000 * b4 + white * 0.5329522;
        b5 = -0.7616 * b5 - white * 0.0168980;
        pink[i] = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362;
        b6 = white * 0.115926;
        sumOfSquares += pink[i] * pink[i];
    }
    const double scale = std::pow(10.0, levelDb / 20.0) / std::sqrt(sumOfSquares / frames);
    std::vector<float> noise(frames);
    for (int i = 0; i < frames; ++i)
        noise[i] = static_cast<float>(pink[i] * scale);
    return noise;
}

zunProgramLevel zunMeasureProgram(int program)
{
    const int frames = kSettleFrames + kMeasuredFrames;
    static const zunStereoSignal noise{zunPinkNoise(frames, kLeftSeed, kReferenceLevelDb),
                                       zunPinkNoise(frames, kRightSeed, kReferenceLevelDb)};
    const zunStereoSignal output = render(program, noise, zunOutputForm::stereo);

    double sumOfSquares = 0.0;
    long limited = 0;
    for (int i = kSettleFrames; i < frames; ++i)
        for (float s : {output.left[i], output.right[i]})
        {
            sumOfSquares += static_cast<double>(s) * s;
            limited += std::fabs(s) == 1.0f;
        }
    const double samples = 2.0 * kMeasuredFrames;
    return {program, 10.0 * std::log10(sumOfSquares / samples + 1e-30), limited / samples,
            largestMean(output, kSettleFrames)};
}

double zunMeasureDemoMean(int program)
{
    static const AudioBuffer demo = DemoSignal::make();
    static const zunStereoSignal input{demo.channels[0], demo.channels[1]};
    const auto rateHz = static_cast<int>(DemoSignal::kSampleRateHz);
    return largestMean(render(program, input, zunOutputForm::stereo, rateHz), rateHz / 2);
}

double zunMeasureIdle(int program, zunOutputForm form)
{
    const int settleFrames = static_cast<int>(kIdleSettleSeconds * kRateHz);
    const int frames = settleFrames + kIdleMeasuredFrames;
    static const zunStereoSignal silence{std::vector<float>(frames), std::vector<float>(frames)};
    const zunStereoSignal output = render(program, silence, form);

    double peak = 0.0;
    for (int i = settleFrames; i < frames; ++i)
    {
        peak = std::max(peak, static_cast<double>(std::fabs(output.left[i])));
        if (form == zunOutputForm::stereo)
            peak = std::max(peak, static_cast<double>(std::fabs(output.right[i])));
    }
    return peak;
}

double zunDbfs(double magnitude)
{
    return magnitude > 0.0 ? 20.0 * std::log10(magnitude) : kDbfsFloor;
}

bool zunIsGivenProgram(int program)
{
    return std::find(std::begin(kGivenPrograms), std::end(kGivenPrograms), program) !=
           std::end(kGivenPrograms);
}

std::string zunProgramsMarkdown(const std::vector<zunProgramLevel>& levels,
                                const std::vector<double>& demoMeans, const std::vector<double>& idlePeaks)
{
    std::string page =
        "# Factory programs\n\n"
        "Generated by `ferrovox-program-levels docs/programs.md` (source in `tests/tools/`); do not edit by "
        "hand.\n\n"
        "Reference input: stereo pink noise, two independent channels at -18 dBFS RMS each, 44100 Hz. "
        "Each program is rendered through the plug-in object on a fresh instance for 4.5 s in 512-frame "
        "blocks; the level is the output RMS of both channels over the last 4 s, and \"Limited\" the share "
        "of those samples on the full-scale limit. The programs marked \"given\" keep their fixed values; "
        "the others are held to -36 ... -6 dBFS and at most 1 % limited. \"DC\" is the largest mean of one "
        "output channel while signal plays: over the same 4 s of reference noise, and over the demo signal "
        "of `ferrovox demo` (48 kHz, from 0.5 s to its end), whichever is larger; the designed programs are "
        "held to -40 dBFS there. \"Idle\" is the largest output "
        "magnitude on silent input after the first 0.5 s (2 s measured, stereo and mono forms); the designed "
        "programs are held to -60 dBFS there, so they leave no offset or steady tone when the input "
        "stops.\n\n"
        "| # | Name | Mode | High | Mid | Low | Output (dBFS RMS) | Limited (%) | DC (dBFS) | Idle (dBFS) | "
        "|\n"
        "|---|---|---|---|---|---|---|---|---|---|---|\n";
    char row[256];
    for (const zunProgramLevel& level : levels)
    {
        const auto& p = zunFactoryPrograms[level.program];
        const double mean = std::max(level.largestMean, demoMeans[level.program]);
        std::snprintf(row, sizeof row, "| %d | \"%s\" | %s | %s | %s | %s | %.1f | %.2f | %s | %s | %s |\n",
                      level.program, p.name, p.values[kParamMode] > 0.5f ? "Series" : "Multi",
                      zunEngineType(engineTypeOf(p.values[kParamHiType])).name,
                      zunEngineType(engineTypeOf(p.values[kParamMidType])).name,
                      zunEngineType(engineTypeOf(p.values[kParamLoType])).name, level.rmsDb,
                      100.0 * level.clippedFraction, idleText(mean).c_str(),
                      idleText(idlePeaks[level.program]).c_str(),
                      zunIsGivenProgram(level.program) ? "given" : "");
        page += row;
    }
    return page;
}

#include "host/cli/DemoSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace
{
constexpr double kSampleRateHz = DemoSignal::kSampleRateHz;
constexpr double kTempoBpm = 120.0;
constexpr double kBeatSeconds = 60.0 / kTempoBpm;
constexpr double kPeakLinear = 0.5; // -6 dBFS, leaving the plug-in's input stage room to drive

double noteHz(int midiNote)
{
    return 440.0 * std::exp2((midiNote - 69) / 12.0);
}

// Deterministic white noise in -1..1 (a 32-bit linear congruential generator).
class Noise
{
public:
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state = 0x1234567u;
};

// A plucked string (Karplus-Strong): a burst of noise, smoothed by `softness` 0..1, circulating through a
// delay line of one period with a two-point average, which loses the high partials first as a real
// string does. The note is damped over its last 20 ms, as a fretting hand mutes it.
void addPluck(std::vector<double>& out, double startSeconds, double hz, double gain, double lengthSeconds,
              double softness, Noise& noise)
{
    const auto start = static_cast<std::size_t>(startSeconds * kSampleRateHz);
    const auto period = static_cast<std::size_t>(std::max(2.0, kSampleRateHz / hz));
    std::vector<double> line(period);
    double smoothed = 0.0;
    for (auto& value : line)
        value = smoothed += (1.0 - softness) * (noise.next() - smoothed);
    const auto length = static_cast<std::size_t>(lengthSeconds * kSampleRateHz);
    const double muteFrames = 0.02 * kSampleRateHz;
    for (std::size_t n = 0, i = 0; n < length && start + n < out.size(); ++n)
    {
        const std::size_t next = (i + 1) % period;
        const double value = line[i];
        line[i] = 0.998 * 0.5 * (line[i] + line[next]);
        i = next;
        out[start + n] += gain * value * std::min(1.0, static_cast<double>(length - n) / muteFrames);
    }
}

// A kick drum: a sine whose pitch falls from 120 to 45 Hz under a fast decay.
void addKick(std::vector<double>& out, double startSeconds, double gain)
{
    const auto start = static_cast<std::size_t>(startSeconds * kSampleRateHz);
    double phase = 0.0;
    for (std::size_t n = 0; n < static_cast<std::size_t>(0.35 * kSampleRateHz) && start + n < out.size(); ++n)
    {
        const double t = static_cast<double>(n) / kSampleRateHz;
        const double hz = 45.0 + 75.0 * std::exp(-t / 0.03);
        phase += 2.0 * std::numbers::pi * hz / kSampleRateHz;
        out[start + n] += gain * std::exp(-t / 0.09) * std::sin(phase);
    }
}

// A clap: three quick noise bursts and a short noisy tail, high-passed by a first difference.
void addClap(std::vector<double>& out, double startSeconds, double gain, Noise& noise)
{
    const auto start = static_cast<std::size_t>(startSeconds * kSampleRateHz);
    double previous = 0.0;
    for (std::size_t n = 0; n < static_cast<std::size_t>(0.25 * kSampleRateHz) && start + n < out.size(); ++n)
    {
        const double t = static_cast<double>(n) / kSampleRateHz;
        const double envelope =
            t < 0.033 ? std::exp(-std::fmod(t, 0.011) / 0.003) : 0.7 * std::exp(-(t - 0.033) / 0.05);
        const double value = noise.next() * envelope;
        out[start + n] += gain * (value - previous);
        previous = value;
    }
}
} // namespace

AudioBuffer DemoSignal::make()
{
    const auto numFrames = static_cast<std::size_t>(kSeconds * kSampleRateHz);
    std::vector<double> bass(numFrames, 0.0), chordLeft(numFrames, 0.0), chordRight(numFrames, 0.0),
        drums(numFrames, 0.0);
    Noise noise;

    // Bass: eighth notes over E, G, A and D, an octave jump at the end of each bar.
    const int bassNotes[] = {28, 28, 40, 28, 31, 31, 43, 31, 33, 33, 45, 33, 26, 26, 38, 38};
    const double eighth = kBeatSeconds / 2.0;
    for (int i = 0; i < 16; ++i)
        addPluck(bass, i * eighth, noteHz(bassNotes[i]), 1.0, 0.95 * eighth, 0.8, noise);

    // Chord: E minor 9 strummed on beat 1 and again on beat 3 of the second bar, spread across the stereo
    // field.
    const int chord[] = {52, 55, 59, 62, 66};
    for (double strumStart : {0.0, 3.0 * kBeatSeconds, 6.0 * kBeatSeconds})
        for (int i = 0; i < 5; ++i)
        {
            const double pan = i / 4.0;
            std::vector<double>& side = pan < 0.5 ? chordLeft : chordRight;
            addPluck(side, strumStart + 0.012 * i, noteHz(chord[i]), 0.3, 1.4, 0.3, noise);
            addPluck(pan < 0.5 ? chordRight : chordLeft, strumStart + 0.012 * i + 0.004, noteHz(chord[i]),
                     0.12, 1.4, 0.3, noise);
        }

    for (int beat = 0; beat < 8; ++beat)
    {
        addKick(drums, beat * kBeatSeconds, 1.0);
        if (beat % 2 == 1) addClap(drums, beat * kBeatSeconds, 0.35, noise);
    }

    double peak = 0.0;
    for (std::size_t n = 0; n < numFrames; ++n)
        peak = std::max({peak, std::fabs(bass[n] + chordLeft[n] + drums[n]),
                         std::fabs(bass[n] + chordRight[n] + drums[n])});
    const double scale = peak > 0.0 ? kPeakLinear / peak : 0.0;

    AudioBuffer audio;
    audio.sampleRateHz = kSampleRateHz;
    audio.channels.assign(2, std::vector<float>(numFrames));
    for (std::size_t n = 0; n < numFrames; ++n)
    {
        // A short fade-out keeps the last note from ending in a click.
        const double fade = std::min(1.0, static_cast<double>(numFrames - n) / (0.05 * kSampleRateHz));
        audio.channels[0][n] = static_cast<float>(scale * fade * (bass[n] + chordLeft[n] + drums[n]));
        audio.channels[1][n] = static_cast<float>(scale * fade * (bass[n] + chordRight[n] + drums[n]));
    }
    return audio;
}

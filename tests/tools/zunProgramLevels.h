#pragma once
// Levels of the factory programs on the reference input: stereo pink noise at -18 dBFS RMS per channel,
// 44100 Hz, rendered through a fresh instance per program. Used by the documentation tool and its test.

#include <string>
#include <vector>

struct zunProgramLevel
{
    int program = 0;
    double rmsDb = 0.0;           ///< output RMS of both channels over the measured span, dBFS
    double clippedFraction = 0.0; ///< share of measured output samples exactly on the +-1 limit
    double largestMean = 0.0;     ///< largest |mean| of one output channel over the measured span
};

/// Output channels of the plug-in's two processing forms.
enum class zunOutputForm
{
    stereo,
    mono
};

/// Reference input level, dBFS RMS per channel.
constexpr double kReferenceLevelDb = -18.0;
/// The level window of the designed programs, dBFS RMS, and their largest share of limited samples.
constexpr double kQuietestProgramDb = -36.0;
constexpr double kLoudestProgramDb = -6.0;
constexpr double kMostClippedFraction = 0.01;
/// The largest output magnitude any program may leave on silent input once settled (-60 dBFS): no
/// offset to thump at the transport's start and stop, nothing steady for the meters to show.
constexpr double kLoudestIdleOutput = 0.001;
/// Silence before the idle output is measured: the controls glide in and the compressor releases.
constexpr double kIdleSettleSeconds = 0.5;
/// The largest mean any designed program may give one output channel while the reference noise or the
/// demo signal plays (-40 dBFS): a DC offset is lost headroom and a thump at every start and stop.
constexpr double kLargestPlayingMean = 0.01;

/// Deterministic pink noise (-3 dB per octave) scaled to exactly levelDb RMS.
std::vector<float> zunPinkNoise(int frames, unsigned seed, double levelDb);

/// Renders the reference input through program 0..63 and measures its output.
zunProgramLevel zunMeasureProgram(int program);

/// Renders the demo signal (48 kHz stereo music) through program 0..63 and returns the largest |mean|
/// of one output channel after the first 0.5 s.
double zunMeasureDemoMean(int program);

/// Renders silence through program 0..63 in the given form and returns the largest output magnitude of
/// any channel written after the first kIdleSettleSeconds.
double zunMeasureIdle(int program, zunOutputForm form);

/// Decibels full scale of a linear magnitude; -inf dBFS is written as a floor of -999.
double zunDbfs(double magnitude);

/// True for the eight programs whose values are given, not designed here (0, 1, 2, 7, 24, 29, 40, 63).
bool zunIsGivenProgram(int program);

/// The Markdown page: one row per program with mode, engines, measured level, playing DC (the larger of
/// the reference noise's and demoMeans, in program order) and idle level (idlePeaks in program order,
/// the larger of the stereo and mono forms).
std::string zunProgramsMarkdown(const std::vector<zunProgramLevel>& levels,
                                const std::vector<double>& demoMeans, const std::vector<double>& idlePeaks);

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
};

/// Reference input level, dBFS RMS per channel.
constexpr double kReferenceLevelDb = -18.0;
/// The level window of the designed programs, dBFS RMS, and their largest share of limited samples.
constexpr double kQuietestProgramDb = -36.0;
constexpr double kLoudestProgramDb = -6.0;
constexpr double kMostClippedFraction = 0.01;

/// Deterministic pink noise (-3 dB per octave) scaled to exactly levelDb RMS.
std::vector<float> zunPinkNoise(int frames, unsigned seed, double levelDb);

/// Renders the reference input through program 0..63 and measures its output.
zunProgramLevel zunMeasureProgram(int program);

/// True for the eight programs whose values are given, not designed here (0, 1, 2, 7, 24, 29, 40, 63).
bool zunIsGivenProgram(int program);

/// The Markdown page: one row per program with mode, engines and measured level.
std::string zunProgramsMarkdown(const std::vector<zunProgramLevel>& levels);

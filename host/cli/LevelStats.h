#pragma once
// Peak and RMS level per channel in dBFS, and the share of samples that sit on the +-1 limit: the
// summary a render prints for its input and its output. Main thread.

#include "host/cli/AudioBuffer.h"

#include <string>
#include <vector>

struct ChannelLevels
{
    double peakDbfs = 0.0;   ///< -infinity for silence
    double rmsDbfs = 0.0;    ///< -infinity for silence
    double limitShare = 0.0; ///< 0..1, samples with magnitude 1 or more
};

class LevelStats final
{
public:
    /// Levels of every channel of `audio`.
    static std::vector<ChannelLevels> measure(const AudioBuffer& audio);
    /// Decibels relative to full scale of a linear magnitude; -infinity for 0.
    static double toDbfs(double magnitude);
    /// A level as "-12.3 dBFS", or "-inf dBFS" for silence.
    static std::string formatDbfs(double dbfs);
};

#pragma once
// Writes a render block by block through libsndfile into an OutputFile, dithered when the samples are
// reduced to 16 or 24 bits; the file appears at its target only on `commit`. Main thread.

#include "host/cli/Dither.h"
#include "host/cli/OutputFile.h"

#include <cstddef>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

class SoundWriter final
{
public:
    /// `target` as OutputFile takes it ("-" is standard output).
    SoundWriter(const std::string& target, bool noClobber);
    ~SoundWriter();
    SoundWriter(const SoundWriter&) = delete;
    SoundWriter& operator=(const SoundWriter&) = delete;

    /// Creates the temporary file for `format` (libsndfile), `numChannels` and the rate.
    bool open(int format, std::size_t numChannels, double sampleRateHz, std::string& error);
    /// Appends `frames` frames of the planar `channels`.
    bool write(const float* const* channels, std::size_t frames, std::string& error);
    /// Completes the temporary file.
    bool finish(std::string& error);
    /// Moves the finished file to its target.
    bool commit(std::string& error);

private:
    bool flush(std::string& error);

    OutputFile output;
    SNDFILE* file = nullptr;
    std::size_t channels = 0;
    Dither dither{0};
    float stepsPerUnit = 0.0f; ///< 2^(bits - 1) where the samples are reduced to integers, else 0
    std::vector<float> interleaved;
    std::size_t pending = 0;
};

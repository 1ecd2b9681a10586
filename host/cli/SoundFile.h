#pragma once
// Whole audio files in memory, for the demo and the tests; renders stream through SoundReader and
// SoundWriter, which these are made of. Reading takes any mono or stereo file libsndfile opens (WAV,
// AIFF, FLAC, Ogg and more); writing picks the format from the extension of the target, dithers to
// 16 or 24 bits and leaves nothing behind when it fails. Main thread.

#include "host/cli/AudioBuffer.h"
#include "host/cli/OutputFormat.h"

#include <string>

class SoundFile final
{
public:
    /// Sample formats for writing; `sameAsInput` is 32-bit float where the format holds it, else 24-bit.
    using Bits = OutputFormat::Bits;

    /// Reads the whole file into `audio`; on failure returns false and sets `error`.
    static bool read(const std::string& path, AudioBuffer& audio, std::string& error);

    /// Writes `audio` to `path` in the format of its extension (.wav, .aif/.aiff, .flac, .ogg).
    static bool write(const std::string& path, const AudioBuffer& audio, Bits bits, std::string& error);
};

#pragma once
// Reading and writing whole audio files through libsndfile (the demo and the tests; renders stream
// through SoundReader and SoundWriter). Reading takes any mono or stereo file the
// library opens (WAV, AIFF, FLAC, Ogg and more); writing picks the format from the extension of the
// target and writes through `OutputFile`, so a failed write leaves nothing behind. Main thread.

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

#pragma once
// Reading and writing audio files through libsndfile. Reading takes any mono or stereo file the
// library opens (WAV, AIFF, FLAC, Ogg and more); writing picks the format from the extension of the
// target and writes through `OutputFile`, so a failed write leaves nothing behind. Main thread.

#include "host/cli/AudioBuffer.h"

#include <string>

class SoundFile final
{
public:
    /// Sample formats for writing; `automatic` is 32-bit float where the format holds it, else 24-bit.
    enum class Bits
    {
        automatic,
        pcm16,
        pcm24,
        float32
    };

    /// Reads the whole file into `audio`; on failure returns false and sets `error`.
    static bool read(const std::string& path, AudioBuffer& audio, std::string& error);

    /// Checks that the extension of `path` names a format that holds `bits` and that its folder is
    /// writable; sets `error` if not.
    static bool checkWritable(const std::string& path, Bits bits, std::string& error);

    /// Writes `audio` to `path` in the format of its extension (.wav, .aif/.aiff, .flac, .ogg).
    static bool write(const std::string& path, const AudioBuffer& audio, Bits bits, std::string& error);
};

#pragma once
// Which file format a render writes: the container from --type, else from the output's extension,
// else WAV (standard output); the sample format from --bits, else the input's own where the container
// holds it, so a 16-bit input gives a 16-bit output. Main thread.

#include <string>

class OutputFormat final
{
public:
    enum class Bits
    {
        sameAsInput,
        pcm16,
        pcm24,
        pcm32,
        float32
    };

    /// Reads a --bits value ("16", "24", "32", "float"); false if it is none of them.
    static bool parseBits(const std::string& text, Bits& bits);
    /// Reads a --type value ("wav", "flac", "aiff", "ogg"); false if it is none of them.
    static bool parseType(const std::string& text, int& container);
    /// The container of an output path's extension, 0 when it names none.
    static int containerOf(const std::string& path);

    /// The libsndfile format for writing `path` (`container` 0: from the path) from an input of
    /// libsndfile format `inputFormat`; 0 with `error` set when the choice cannot be written.
    static int choose(const std::string& path, int container, Bits bits, int inputFormat, std::string& error);

    /// The bits of an integer sample format that a render is dithered to, 0 for none.
    static int ditherBits(int format);
};

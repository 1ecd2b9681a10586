#pragma once
// Reads an audio file block by block through libsndfile: any mono or stereo file the library opens
// (WAV, AIFF, FLAC, Ogg and more), or standard input for "-" (a pipe is first copied to an unnamed
// temporary file, as most formats need to seek). Also tells a file whose data ends before its header
// says. Main thread.

#include <cstddef>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

class SoundReader final
{
public:
    SoundReader() = default;
    ~SoundReader();
    SoundReader(const SoundReader&) = delete;
    SoundReader& operator=(const SoundReader&) = delete;

    /// Opens `path`; on failure returns false and sets `error`.
    bool open(const std::string& path, std::string& error);

    std::size_t numChannels() const noexcept { return channels; }
    double sampleRateHz() const noexcept { return rateHz; }
    /// The libsndfile format (container and sample format) of the file.
    int format() const noexcept { return sfFormat; }
    /// Frames the file holds, as far as its data goes.
    std::size_t frames() const noexcept { return available; }
    /// Frames its header declares: more than `frames` when the file was cut short.
    std::size_t declaredFrames() const noexcept { return declared; }
    bool isTruncated() const noexcept { return declared > available; }

    /// Reads up to `maxFrames` frames into the planar `out` (one pointer per channel); returns the
    /// frames read, 0 at the end. A read error ends the data and sets `failed`.
    std::size_t read(float* const* out, std::size_t maxFrames);
    /// The read error met, or empty.
    const std::string& error() const noexcept { return readError; }

private:
    bool copyStandardInput(int& fd, std::string& error);
    void findDeclaredLength();
    bool fill();

    SNDFILE* file = nullptr;
    std::string name;
    std::size_t channels = 0;
    double rateHz = 0.0;
    int sfFormat = 0;
    std::size_t available = 0;
    std::size_t declared = 0;
    std::vector<float> interleaved;
    std::size_t chunkFrames = 0;
    std::size_t chunkPosition = 0;
    bool atEnd = false;
    std::string readError;
};

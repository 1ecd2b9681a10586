#include "host/cli/SoundFile.h"

#include "host/cli/OutputFile.h"
#include "host/cli/OutputFormat.h"
#include "host/cli/SoundReader.h"

#include <algorithm>
#include <sndfile.h>

namespace
{
constexpr sf_count_t kFramesPerChunk = 8192;
} // namespace

bool SoundFile::read(const std::string& path, AudioBuffer& audio, std::string& error)
{
    SoundReader reader;
    if (!reader.open(path, error)) return false;
    audio.sampleRateHz = reader.sampleRateHz();
    audio.channels.assign(reader.numChannels(), std::vector<float>(reader.frames()));
    std::vector<float*> channels;
    for (auto& channel : audio.channels)
        channels.push_back(channel.data());
    const std::size_t frames = reader.read(channels.data(), reader.frames());
    for (auto& channel : audio.channels)
        channel.resize(frames);
    error = reader.error();
    return error.empty();
}

bool SoundFile::write(const std::string& path, const AudioBuffer& audio, Bits bits, std::string& error)
{
    const int format = OutputFormat::choose(path, 0, bits, 0, error);
    if (format == 0) return false;
    SF_INFO info = {};
    info.samplerate = static_cast<int>(audio.sampleRateHz + 0.5);
    info.channels = static_cast<int>(audio.numChannels());
    info.format = format;
    if (!sf_format_check(&info))
    {
        error = "unsupported output format '" + path + "' for " + std::to_string(info.channels) +
                " channels at " + std::to_string(info.samplerate) + " Hz";
        return false;
    }

    OutputFile output(path);
    if (!output.create(error)) return false;
    SNDFILE* file = sf_open(output.temporaryPath().c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        error = "cannot write '" + path + "': " + sf_strerror(nullptr);
        return false;
    }
    // Integer formats saturate at full scale instead of wrapping +1.0 round to the most negative value.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);

    const std::size_t numChannels = audio.numChannels();
    const std::size_t numFrames = audio.numFrames();
    std::vector<float> interleaved(static_cast<std::size_t>(kFramesPerChunk) * numChannels);
    bool written = true;
    for (std::size_t start = 0; start < numFrames && written; start += kFramesPerChunk)
    {
        const std::size_t frames = std::min<std::size_t>(kFramesPerChunk, numFrames - start);
        for (std::size_t f = 0; f < frames; ++f)
            for (std::size_t c = 0; c < numChannels; ++c)
                interleaved[f * numChannels + c] = audio.channels[c][start + f];
        written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames)) ==
                  static_cast<sf_count_t>(frames);
    }
    if (!written) error = "cannot write '" + path + "': " + sf_strerror(file);
    if (sf_close(file) != 0 && written)
    {
        written = false;
        error = "cannot write '" + path + "': closing failed";
    }
    return written && output.commit(error);
}

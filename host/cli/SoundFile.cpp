/*
 * Moves audio between files and the per-channel float buffers of AudioBuffer. libsndfile works
 * with interleaved frames, so reading splits and writing joins the channels in chunks through a
 * small buffer. formatFor() is the one place that decides which extension and bit depth go
 * together, and both checkWritable() and write() ask it, so the early check and the real write
 * agree. Writing goes to a temporary path that is committed only after every frame was accepted
 * and the file closed without error.
 */
#include "host/cli/SoundFile.h"

#include "host/cli/OutputFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

namespace
{
constexpr sf_count_t kFramesPerChunk = 8192;
constexpr int kMaxChannels = 2;

// "Take.WAV" gives "wav". A dot before the last slash belongs to a folder, so "v1.2/take" has no
// extension and gives an empty text.
std::string lowerExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot + 1);
    // Going through unsigned char matters because tolower is undefined for negative values, which
    // bytes of non-ASCII names can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The libsndfile format for a target, or 0 with `error` set.
int formatFor(const std::string& path, SoundFile::Bits bits, std::string& error)
{
    using Bits = SoundFile::Bits;
    const std::string extension = lowerExtension(path);
    int container = 0;
    if (extension == "wav")
        container = SF_FORMAT_WAV;
    else if (extension == "aif" || extension == "aiff")
        container = SF_FORMAT_AIFF;
    else if (extension == "flac")
        container = SF_FORMAT_FLAC;
    else if (extension == "ogg" || extension == "oga")
        container = SF_FORMAT_OGG;
    else
    {
        error = "unsupported output format '" + path + "': use .wav, .aiff, .flac or .ogg";
        return 0;
    }
    if (container == SF_FORMAT_OGG)
    {
        // Vorbis is a lossy codec without a sample width, so an explicit --bits is refused rather
        // than silently ignored.
        if (bits != Bits::automatic)
        {
            error = "--bits does not apply to Ogg Vorbis output '" + path + "'";
            return 0;
        }
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    // Has to be caught before the switch, which would otherwise combine FLAC with a float subtype.
    if (container == SF_FORMAT_FLAC && bits == Bits::float32)
    {
        error = "FLAC holds 16 or 24 bits, not 32-bit float: '" + path + "'";
        return 0;
    }
    switch (bits)
    {
    case Bits::pcm16:
        return container | SF_FORMAT_PCM_16;
    case Bits::pcm24:
        return container | SF_FORMAT_PCM_24;
    case Bits::float32:
        return container | SF_FORMAT_FLOAT;
    case Bits::automatic:
        break;
    }
    // The automatic choice: 24-bit for FLAC, 32-bit float for WAV and AIFF, so levels above full
    // scale survive in the latter two.
    return container | (container == SF_FORMAT_FLAC ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT);
}
}  // namespace

bool SoundFile::read(const std::string& path, AudioBuffer& audio, std::string& error)
{
    // Open it ourselves first, so a missing or unreadable file is told apart from an unknown format.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    // libsndfile expects the format field to be zero when opening for reading, apart from raw
    // files.
    SF_INFO info = {};
    // SF_TRUE passes ownership of the descriptor to libsndfile, so sf_close() also closes it and
    // there is no close() here.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (file == nullptr)
    {
        // Without a handle the reason for a failed open is available only through the null
        // argument.
        error = "unsupported audio format '" + path + "': " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.channels > kMaxChannels)
    {
        error = "unsupported audio file '" + path + "': " + std::to_string(info.channels) +
                " channels, Ferrovox takes mono or stereo";
        sf_close(file);
        return false;
    }
    if (info.samplerate <= 0)
    {
        error = "unsupported audio file '" + path + "': no sample rate";
        sf_close(file);
        return false;
    }

    const auto numChannels = static_cast<std::size_t>(info.channels);
    audio.sampleRateHz = info.samplerate;
    audio.channels.assign(numChannels, {});
    // The frame count from the header merely reserves memory; the loop below decides the real
    // length, so a wrong count cannot cut the audio short. SF_COUNT_MAX is excluded because it
    // stands for an unknown length.
    if (info.frames > 0 && info.frames < SF_COUNT_MAX)
        for (auto& channel : audio.channels)
            channel.reserve(static_cast<std::size_t>(info.frames));
    std::vector<float> interleaved(static_cast<std::size_t>(kFramesPerChunk) * numChannels);
    for (;;)
    {
        // Counts frames, not samples: a full stereo chunk fills 8192 * 2 = 16384 floats.
        const sf_count_t frames = sf_readf_float(file, interleaved.data(), kFramesPerChunk);
        if (frames <= 0)
            break;
        for (sf_count_t f = 0; f < frames; ++f)
            for (std::size_t c = 0; c < numChannels; ++c)
                audio.channels[c].push_back(interleaved[static_cast<std::size_t>(f) * numChannels + c]);
    }
    // A read error and the end of the file both end the loop, so the status tells them apart. It
    // must be fetched before closing, which frees the handle.
    const int status = sf_error(file);
    sf_close(file);
    if (status != SF_ERR_NO_ERROR)
    {
        error = "cannot read '" + path + "': " + sf_error_number(status);
        return false;
    }
    return true;
}

bool SoundFile::checkWritable(const std::string& path, Bits bits, std::string& error)
{
    if (formatFor(path, bits, error) == 0)
        return false;
    // Find out before a long render that its result could not be written.
    const std::size_t slash = path.find_last_of('/');
    // "out.wav" checks ".", "/out.wav" checks "/", and "mix/out.wav" checks "mix". Without the
    // special case for the root, the folder would be an empty text.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (access(folder.c_str(), W_OK) != 0)
    {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

bool SoundFile::write(const std::string& path, const AudioBuffer& audio, Bits bits, std::string& error)
{
    const int format = formatFor(path, bits, error);
    if (format == 0)
        return false;
    SF_INFO info = {};
    // Adding 0.5 rounds to the nearest whole rate, since the cast alone would truncate.
    info.samplerate = static_cast<int>(audio.sampleRateHz + 0.5);
    info.channels = static_cast<int>(audio.numChannels());
    info.format = format;
    // Catches combinations that the extension check cannot see, such as a sample rate or channel
    // count the format does not take.
    if (!sf_format_check(&info))
    {
        error = "unsupported output format '" + path + "' for " + std::to_string(info.channels) + " channels at " +
                std::to_string(info.samplerate) + " Hz";
        return false;
    }

    // Created only after the format was accepted, so an unsupported request touches no file.
    OutputFile output(path);
    if (!output.create(error))
        return false;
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
        // A short count, as on a full disk, clears `written` and ends the loop.
        written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames)) ==
                  static_cast<sf_count_t>(frames);
    }
    // The message is taken from the handle, so it has to come before sf_close().
    if (!written)
        error = "cannot write '" + path + "': " + sf_strerror(file);
    // Closing can still flush data and update the header, so its failure counts as a failed write.
    // An earlier error keeps its message.
    if (sf_close(file) != 0 && written)
    {
        written = false;
        error = "cannot write '" + path + "': closing failed";
    }
    // After any failure commit() is not reached, so the target path does not receive a partial
    // file.
    return written && output.commit(error);
}

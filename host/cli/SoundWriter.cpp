/*
 * Collects planar samples in an interleaved chunk, rounds them to dithered integer steps where the
 * format is reduced, and passes full chunks to libsndfile. The calls go `open`, `write` as often
 * as needed, `finish`, `commit`. `finish` writes the last partial chunk and closes the file, so
 * `commit` must come after it.
 */
#include "host/cli/SoundWriter.h"

#include "host/cli/OutputFormat.h"

#include <cmath>
#include <sndfile.h>

namespace
{
constexpr std::size_t kFramesPerChunk = 8192;
} // namespace

SoundWriter::SoundWriter(const std::string& target, bool noClobber) : output(target, noClobber) {}

SoundWriter::~SoundWriter()
{
    if (file != nullptr) sf_close(file);
}

bool SoundWriter::open(int format, std::size_t numChannels, double sampleRateHz, std::string& error)
{
    const std::string& name =
        output.isStandardOutput() ? std::string("standard output") : output.targetPath();
    SF_INFO info = {};
    // Rounds to the nearest whole rate; a plain cast would turn 44099.9999 into 44099.
    info.samplerate = static_cast<int>(sampleRateHz + 0.5);
    info.channels = static_cast<int>(numChannels);
    info.format = format;
    // Checked before the output is created, so an impossible combination of format, channels and
    // rate produces no file.
    if (!sf_format_check(&info))
    {
        error = "unsupported output format '" + name + "' for " + std::to_string(info.channels) +
                " channels at " + std::to_string(info.samplerate) + " Hz";
        return false;
    }
    if (!output.create(error)) return false;
    file = sf_open(output.temporaryPath().c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        error = "cannot write '" + name + "': " + sf_strerror(nullptr);
        return false;
    }
    // Integer formats saturate at full scale instead of wrapping +1.0 round to the most negative value.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    channels = numChannels;
    // Reduced samples are scaled and rounded here, one step being one integer of the file: libsndfile's
    // own scaling writes full scale as 0x7FFF but reads 0x8000 back.
    const int bits = OutputFormat::ditherBits(format);
    dither = Dither(bits);
    if (bits > 0)
    {
        // The samples arrive already scaled to integer steps, so libsndfile must not scale them
        // again. For 16 bits one unit is 2^15 = 32768 steps, and 0.5 becomes 16384 before dither.
        sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
        stepsPerUnit = std::ldexp(1.0f, bits - 1);
    }
    interleaved.resize(kFramesPerChunk * channels);
    return true;
}

bool SoundWriter::flush(std::string& error)
{
    if (pending == 0) return true;
    const bool written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(pending)) ==
                         static_cast<sf_count_t>(pending);
    // Reset even after a failed write, which keeps the index in `write` inside the chunk.
    pending = 0;
    if (!written) error = "cannot write '" + output.targetPath() + "': " + sf_strerror(file);
    return written;
}

bool SoundWriter::write(const float* const* samples, std::size_t frames, std::string& error)
{
    for (std::size_t f = 0; f < frames; ++f)
    {
        for (std::size_t c = 0; c < channels; ++c)
            interleaved[pending * channels + c] =
                stepsPerUnit > 0.0f ? std::nearbyint(dither.apply(samples[c][f] * stepsPerUnit))
                                    : samples[c][f];
        if (++pending == kFramesPerChunk && !flush(error)) return false;
    }
    return true;
}

bool SoundWriter::finish(std::string& error)
{
    bool written = flush(error);
    // Closing can fail by itself, but an earlier flush error keeps its message. The file is closed
    // either way, and the null pointer below stops the destructor from closing it twice.
    if (sf_close(file) != 0 && written)
    {
        written = false;
        error = "cannot write '" + output.targetPath() + "': closing failed";
    }
    file = nullptr;
    return written;
}

bool SoundWriter::commit(std::string& error)
{
    return output.commit(error);
}

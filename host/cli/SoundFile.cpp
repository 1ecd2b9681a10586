/*
 * Loads a whole audio file into planar float buffers through SoundReader, and saves such buffers
 * through SoundWriter. Reading sizes the channels from the opened reader, then fills them in one
 * call. Writing chooses a format, then runs open, write, finish and commit in that order, stopping
 * at the first failure.
 */
#include "host/cli/SoundFile.h"

#include "host/cli/OutputFormat.h"
#include "host/cli/SoundReader.h"
#include "host/cli/SoundWriter.h"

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
    // Fewer frames than announced may arrive, so the channels shrink to what was read. After a
    // read error they keep that part although the result is false.
    for (auto& channel : audio.channels)
        channel.resize(frames);
    error = reader.error();
    return error.empty();
}

bool SoundFile::write(const std::string& path, const AudioBuffer& audio, Bits bits, std::string& error)
{
    const int format = OutputFormat::choose(path, 0, bits, 0, error);
    if (format == 0) return false;
    std::vector<const float*> channels;
    for (const auto& channel : audio.channels)
        channels.push_back(channel.data());
    SoundWriter writer(path, false);
    return writer.open(format, audio.numChannels(), audio.sampleRateHz, error) &&
           writer.write(channels.data(), audio.numFrames(), error) && writer.finish(error) &&
           writer.commit(error);
}

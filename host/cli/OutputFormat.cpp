/*
 * Turns option texts, an output path and the input's format into one libsndfile format code, which
 * combines a container with a sample format. parseBits and parseType supply the user's wishes,
 * choose merges them with the path and the input, and ditherBits reads the sample format back out
 * of a finished code. No state is kept between calls. Throughout, 0 means that there is no
 * container or no valid format, so callers must test for it.
 */
#include "host/cli/OutputFormat.h"

#include <algorithm>
#include <cctype>
#include <sndfile.h>

namespace
{
std::string lowerExtension(const std::string& path)
{
    // A dot before the last slash belongs to a folder name: "take.v2/mix" has its dot at 4 and its
    // slash at 7, so it has no extension. A leading dot does count, so ".wav" gives "wav", which
    // parseType relies on.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The sample format of the input where an integer or float container can hold it.
OutputFormat::Bits bitsOfInput(int inputFormat)
{
    using Bits = OutputFormat::Bits;
    // The mask drops the container and endianness bits and leaves the sample format. The 8-bit and
    // the companded or ADPCM formats listed here go up to 16 bits, as Bits has nothing smaller.
    switch (inputFormat & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_IMA_ADPCM:
    case SF_FORMAT_MS_ADPCM:
        return Bits::pcm16;
    case SF_FORMAT_PCM_24:
        return Bits::pcm24;
    case SF_FORMAT_PCM_32:
        return Bits::pcm32;
    default:
        return Bits::float32; // float, double and the lossy codecs
    }
}
} // namespace

bool OutputFormat::parseBits(const std::string& text, Bits& bits)
{
    if (text == "16")
        bits = Bits::pcm16;
    else if (text == "24")
        bits = Bits::pcm24;
    else if (text == "32")
        bits = Bits::pcm32;
    else if (text == "float")
        bits = Bits::float32;
    else
        return false;
    return true;
}

bool OutputFormat::parseType(const std::string& text, int& container)
{
    // The added dot makes the text look like an extension, so --type accepts the same spellings as
    // a path does: "AIF" becomes ".AIF" and gives SF_FORMAT_AIFF. On failure `container` is
    // overwritten with 0.
    container = containerOf("." + text);
    return container != 0;
}

int OutputFormat::containerOf(const std::string& path)
{
    const std::string extension = lowerExtension(path);
    if (extension == "wav") return SF_FORMAT_WAV;
    if (extension == "aif" || extension == "aiff") return SF_FORMAT_AIFF;
    if (extension == "flac") return SF_FORMAT_FLAC;
    if (extension == "ogg" || extension == "oga") return SF_FORMAT_OGG;
    return 0;
}

int OutputFormat::choose(const std::string& path, int container, Bits bits, int inputFormat,
                         std::string& error)
{
    // An explicit container wins over the extension. Standard output has no extension to go by, so
    // it gets WAV.
    if (container == 0) container = path == "-" ? SF_FORMAT_WAV : containerOf(path);
    if (container == 0)
    {
        error = "unsupported output format '" + path + "': use .wav, .aiff, .flac or .ogg, or --type";
        return 0;
    }
    if (container == SF_FORMAT_OGG)
    {
        // Vorbis has no fixed sample width, so an explicit --bits is refused here rather than
        // ignored, and the input's format plays no part.
        if (bits != Bits::sameAsInput)
        {
            error = "--bits does not apply to Ogg Vorbis output '" + path + "'";
            return 0;
        }
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    // Remembered before `bits` is overwritten, because the FLAC check below must tell a width the
    // user asked for from one taken from the input.
    const bool given = bits != Bits::sameAsInput;
    if (!given) bits = bitsOfInput(inputFormat);
    if (container == SF_FORMAT_FLAC && (bits == Bits::float32 || bits == Bits::pcm32))
    {
        if (given)
        {
            error = "FLAC holds 16 or 24 bits, not 32: '" + path + "'";
            return 0;
        }
        // A width that only came from the input is lowered instead of refused: a float WAV
        // rendered to "out.flac" without --bits becomes 24-bit FLAC, while --bits float for the
        // same output is an error.
        bits = Bits::pcm24;
    }
    // sameAsInput has been replaced by now, so the default case stands for float32.
    switch (bits)
    {
    case Bits::pcm16:
        return container | SF_FORMAT_PCM_16;
    case Bits::pcm24:
        return container | SF_FORMAT_PCM_24;
    case Bits::pcm32:
        return container | SF_FORMAT_PCM_32;
    default:
        return container | SF_FORMAT_FLOAT;
    }
}

int OutputFormat::ditherBits(int format)
{
    // Only 16-bit and 24-bit integer output gives a width here. WAV with SF_FORMAT_PCM_16 gives
    // 16; 32-bit integer, float and Ogg give 0.
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) return 0;
    switch (format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    default:
        return 0;
    }
}

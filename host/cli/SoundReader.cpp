/*
 * Opens a file or standard input as a descriptor, hands it to libsndfile and delivers the sound as
 * planar floats. `open` has to succeed before `read`: it checks channels and rate, then sets the
 * lengths and sizes the chunk buffer. `read` drains an interleaved chunk that `fill` renews, so
 * callers may ask for blocks of any size. The available length comes from the library's frame
 * count, the declared one from its log.
 */
#include "host/cli/SoundReader.h"

#include "host/cli/Interrupt.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::size_t kFramesPerChunk = 8192;
constexpr int kMaxChannels = 2;
constexpr int kLogBytes = 16384;

std::string temporaryFolder()
{
    // An empty TMPDIR counts as unset; otherwise the pattern would name a file in the root folder.
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

// The number after "key" in a libsndfile log line such as "data : 96000 (should be 48000)".
bool readLogNumbers(const char* line, unsigned long long& stated, unsigned long long& actual)
{
    const char* colon = std::strchr(line, ':');
    const char* should = std::strstr(line, "(should be ");
    if (colon == nullptr || should == nullptr) return false;
    stated = std::strtoull(colon + 1, nullptr, 10);
    actual = std::strtoull(should + std::strlen("(should be "), nullptr, 10);
    // Only a header that promised more than is there counts. `actual` above 0 also keeps the
    // caller's division valid.
    return actual > 0 && stated > actual;
}
} // namespace

SoundReader::~SoundReader()
{
    if (file != nullptr) sf_close(file);
}

bool SoundReader::copyStandardInput(int& fd, std::string& error)
{
    std::string pattern = temporaryFolder() + "/ferrovox-stdin-XXXXXX";
    fd = mkstemp(pattern.data());
    if (fd < 0)
    {
        error = "cannot read standard input: no temporary file: " + std::string(std::strerror(errno));
        return false;
    }
    unlink(pattern.c_str()); // the open descriptor keeps it; nothing is left behind whatever happens
    char chunk[65536];
    for (;;)
    {
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got == 0) break;
        // A signal that is no interrupt request just restarts the read; a requested interrupt
        // falls through to the error below.
        if (got < 0 && errno == EINTR && !Interrupt::requested()) continue;
        if (got < 0 || Interrupt::requested() || write(fd, chunk, static_cast<std::size_t>(got)) != got)
        {
            error = Interrupt::requested()
                        ? "interrupted"
                        : "cannot read standard input: " + std::string(std::strerror(errno));
            close(fd);
            return false;
        }
    }
    // Copying left the offset at the end, and libsndfile starts from the descriptor's current
    // position.
    lseek(fd, 0, SEEK_SET);
    return true;
}

bool SoundReader::open(const std::string& path, std::string& error)
{
    name = path == "-" ? "standard input" : path;
    int fd = -1;
    struct stat status = {};
    if (path == "-")
    {
        // A redirected regular file can seek, so it needs no copy. The duplicate gives libsndfile
        // a descriptor of its own to close, and standard input stays open.
        if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode))
            fd = dup(STDIN_FILENO);
        else if (!copyStandardInput(fd, error))
            return false;
    }
    else
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Opened here first, so a missing or unreadable file is told apart from an unknown format.
    if (fd < 0)
    {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    SF_INFO info = {};
    // SF_TRUE passes ownership of the descriptor to libsndfile, so `sf_close` in the destructor
    // closes it too.
    file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (file == nullptr)
    {
        error = "unsupported audio format '" + name + "': " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.channels > kMaxChannels)
    {
        error = "unsupported audio file '" + name + "': " + std::to_string(info.channels) +
                " channels, Ferrovox takes mono or stereo";
        return false;
    }
    if (info.samplerate <= 0)
    {
        error = "unsupported audio file '" + name + "': no sample rate";
        return false;
    }
    channels = static_cast<std::size_t>(info.channels);
    rateHz = info.samplerate;
    sfFormat = info.format;
    // A count that is not positive, or is SF_COUNT_MAX, becomes 0, so that no caller sizes a
    // buffer by it.
    available = info.frames > 0 && info.frames < SF_COUNT_MAX ? static_cast<std::size_t>(info.frames) : 0;
    declared = available;
    findDeclaredLength();
    interleaved.resize(kFramesPerChunk * channels);
    return true;
}

// The log's numbers need not be frames, so only their ratio is used: 96000 stated, 48000 actual
// and 12000 available frames give 24000 declared. Without such a line `declared` stays equal to
// `available`.
void SoundReader::findDeclaredLength()
{
    // libsndfile reads what is there and notes in its log where a header promised more.
    std::vector<char> log(kLogBytes, '\0');
    // One byte less than the buffer, so the text stays terminated.
    sf_command(file, SFC_GET_LOG_INFO, log.data(), kLogBytes - 1);
    for (const char* line = log.data(); line != nullptr && *line != '\0';)
    {
        const char* next = std::strchr(line, '\n');
        const std::string text(line,
                               next != nullptr ? static_cast<std::size_t>(next - line) : std::strlen(line));
        const std::size_t start = text.find_first_not_of(' ');
        unsigned long long stated = 0, actual = 0;
        if (start != std::string::npos &&
            (text.compare(start, 4, "data") == 0 || text.compare(start, 4, "SSND") == 0) &&
            readLogNumbers(text.c_str(), stated, actual))
            declared = static_cast<std::size_t>(static_cast<long double>(available) * stated / actual);
        line = next != nullptr ? next + 1 : nullptr;
    }
}

// Replaces the used-up chunk. Getting no frames sets `atEnd` for a normal end and an error alike;
// only an error fills `readError`.
bool SoundReader::fill()
{
    const sf_count_t got = sf_readf_float(file, interleaved.data(), static_cast<sf_count_t>(kFramesPerChunk));
    chunkPosition = 0;
    chunkFrames = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (chunkFrames == 0)
    {
        atEnd = true;
        if (const int status = sf_error(file); status != SF_ERR_NO_ERROR)
            readError = "cannot read '" + name + "': " + sf_error_number(status);
    }
    return chunkFrames > 0;
}

std::size_t SoundReader::read(float* const* out, std::size_t maxFrames)
{
    std::size_t done = 0;
    while (done < maxFrames && !atEnd)
    {
        if (chunkPosition == chunkFrames && !fill()) break;
        const std::size_t frames = std::min(maxFrames - done, chunkFrames - chunkPosition);
        // Splits the interleaved chunk: in stereo, channel 1 of frame 3 lies at 3 * 2 + 1 = 7.
        for (std::size_t f = 0; f < frames; ++f)
            for (std::size_t c = 0; c < channels; ++c)
                out[c][done + f] = interleaved[(chunkPosition + f) * channels + c];
        chunkPosition += frames;
        done += frames;
    }
    return done;
}

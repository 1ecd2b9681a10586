#include "params/zunTextFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr mode_t kFolderMode = 0755;
// The usual file mode before the umask, as fopen creates files.
constexpr mode_t kFileMode = 0666;
// Attempts at a fresh temporary name before giving up (a name can only clash with a stale leftover).
constexpr int kTemporaryNameAttempts = 16;

bool isFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty())
    {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(size_t(written));
    }
    return true;
}

/// Reads fd to its end, at most maxBytes; false on a read error or a longer file.
bool readAll(int fd, std::string& content, size_t maxBytes)
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (size_t(got) > maxBytes - content.size()) return false;
        content.append(buffer, size_t(got));
    }
}

bool readOpened(int fd, std::string& text, size_t maxBytes)
{
    if (fd < 0) return false;
    std::string content;
    const bool ok = readAll(fd, content, maxBytes);
    ::close(fd);
    if (ok) text = std::move(content);
    return ok;
}

/// Syncs the folder, so that a rename in it survives a crash: 0 or the errno.
int syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

/// Opens a temporary file in the folder that no other writer uses: the process id keeps processes apart,
/// the counter threads and instances of one process.
int createTemporary(const std::string& folder, const char* fileName, std::string& temporaryPath)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt)
    {
        temporaryPath = folder + "." + fileName + "." + std::to_string(::getpid()) + "." +
                        std::to_string(counter.fetch_add(1, std::memory_order_relaxed)) + ".tmp";
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
} // namespace

std::string zunTextFile::userFolder(const char* variable, const char* homeFallback, const char* folder)
{
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + folder + "/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/" + homeFallback + "/" + folder + "/";
    return {};
}

bool zunTextFile::read(const std::string& path, std::string& text)
{
    return readOpened(::open(path.c_str(), O_RDONLY | O_CLOEXEC), text, std::string().max_size());
}

bool zunTextFile::readRegular(const std::string& path, std::string& text, size_t maxBytes)
{
    // Non-blocking, so a FIFO at the path does not hold the caller until someone writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return false;
    }
    return readOpened(fd, text, maxBytes);
}

int zunTextFile::readPrefix(const std::string& path, std::string& text, size_t maxBytes)
{
    // Non-blocking, so a FIFO at the path does not hold the caller until someone writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return error;
    }
    // One byte more than maxBytes says whether the file goes on.
    std::string content(maxBytes + 1, '\0');
    size_t length = 0;
    int error = 0;
    while (length < content.size())
    {
        const ssize_t got = ::read(fd, content.data() + length, content.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        length += size_t(got);
    }
    ::close(fd);
    if (error != 0) return error;
    if (length > maxBytes)
    {
        const size_t lineEnd = maxBytes == 0 ? std::string::npos : content.rfind('\n', maxBytes - 1);
        length = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    }
    content.resize(length);
    text = std::move(content);
    return 0;
}

int zunTextFile::makeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) return errno;
    }
    return isFolder(folder) ? 0 : ENOTDIR;
}

bool zunTextFile::replace(const std::string& folder, const char* fileName, std::string_view text)
{
    return replaceInFolder(folder, fileName, text, false) == 0;
}

int zunTextFile::replaceSynced(const std::string& folder, const char* fileName, std::string_view text)
{
    return replaceInFolder(folder, fileName, text, true);
}

int zunTextFile::replaceInFolder(const std::string& folder, const char* fileName, std::string_view text,
                                 bool sync)
{
    if (folder.empty()) return ENOENT;
    if (const int error = makeFolders(folder); error != 0) return error;
    std::string temporaryPath;
    const int fd = createTemporary(folder, fileName, temporaryPath);
    if (fd < 0) return errno;
    errno = 0;
    int error = writeAll(fd, text) ? 0 : (errno != 0 ? errno : EIO);
    if (error == 0 && sync && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporaryPath.c_str(), (folder + fileName).c_str()) != 0) error = errno;
    if (error != 0)
    {
        ::unlink(temporaryPath.c_str());
        return error;
    }
    return sync ? syncFolder(folder) : 0;
}

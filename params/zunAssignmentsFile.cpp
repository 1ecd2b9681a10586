#include "params/zunAssignmentsFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* kFolderName = "Velkaro";
constexpr const char* kFileName = "Ferrovox MIDI Assignments.txt";
constexpr mode_t kFolderMode = 0755;
// The usual file mode before the umask, as fopen creates files.
constexpr mode_t kFileMode = 0666;
// Attempts at a fresh temporary name before giving up (a name can only clash with a stale leftover).
constexpr int kTemporaryNameAttempts = 16;

/// The folder that holds kFolderName, with a trailing slash; empty when none can be named.
std::string dataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/";
    return {};
}

std::string folderPath()
{
    const std::string base = dataHome();
    return base.empty() ? base : base + kFolderName + "/";
}

bool isFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// Creates the folder and every missing parent, like "mkdir -p".
bool makeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST)
            return false;
    }
    return isFolder(folder);
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty())
    {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(size_t(written));
    }
    return true;
}

/// Opens a temporary file in the folder that no other writer uses: the process id keeps processes apart,
/// the counter threads and instances of one process.
int createTemporary(const std::string& folder, std::string& temporaryPath)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt)
    {
        temporaryPath = folder + "." + kFileName + "." + std::to_string(::getpid()) + "." +
                        std::to_string(counter.fetch_add(1, std::memory_order_relaxed)) + ".tmp";
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}
} // namespace

std::string zunAssignmentsFile::path()
{
    const std::string folder = folderPath();
    return folder.empty() ? folder : folder + kFileName;
}

bool zunAssignmentsFile::read(std::string& text)
{
    const std::string file = path();
    if (file.empty())
        return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string content;
    char buffer[4096];
    bool ok = true;
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        content.append(buffer, size_t(got));
    }
    ::close(fd);
    if (ok)
        text = std::move(content);
    return ok;
}

bool zunAssignmentsFile::replace(std::string_view text)
{
    const std::string folder = folderPath();
    if (folder.empty() || !makeFolders(folder))
        return false;
    std::string temporaryPath;
    const int fd = createTemporary(folder, temporaryPath);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text);
    const bool closed = ::close(fd) == 0;
    if (written && closed && std::rename(temporaryPath.c_str(), (folder + kFileName).c_str()) == 0)
        return true;
    ::unlink(temporaryPath.c_str());
    return false;
}

#include "params/zunAssignmentsFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* kFolderName = "Velkaro";
constexpr const char* kFileName = "Ferrovox MIDI Assignments.txt";
// Beside the file, for the advisory lock of merge; never removed, since removing a lock file races
// with a writer that has just opened it.
constexpr const char* kLockSuffix = ".lock";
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

/// Retries a call that a signal interrupted.
template <typename Call> int withoutInterruption(Call call)
{
    int result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

/// Syncs the folder, so that a rename in it survives a crash.
int syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

/// Up to kMostBytesRead bytes of the file, cut after the last line break when it is longer. 0, or
/// the errno of open or read.
int readPrefix(const std::string& file, std::string& text)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::string content(zunAssignmentsFile::kMostBytesRead + 1, '\0');
    size_t length = 0;
    int result = 0;
    while (length < content.size())
    {
        const ssize_t got = ::read(fd, content.data() + length, content.size() - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) result = errno;
        if (got <= 0)
            break;
        length += size_t(got);
    }
    ::close(fd);
    if (result != 0) return result;
    if (length > zunAssignmentsFile::kMostBytesRead)
    {
        // One byte more than the limit says the file goes on: end at the last whole line.
        const size_t lineEnd = content.rfind('\n', zunAssignmentsFile::kMostBytesRead - 1);
        length = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    }
    content.resize(length);
    text = std::move(content);
    return 0;
}

/// An exclusive flock on the lock file beside the assignments file, held while the object lives.
class FileLock final
{
public:
    explicit FileLock(const std::string& lockPath)
    {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        if (fd < 0)
        {
            error = errno;
            return;
        }
        if (withoutInterruption([this] { return ::flock(fd, LOCK_EX); }) != 0) error = errno;
    }
    ~FileLock()
    {
        if (fd >= 0) ::close(fd); // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// 0 once the lock is held, else the errno of the step that failed.
    int failure() const noexcept { return error; }

private:
    int fd = -1;
    int error = 0;
};
} // namespace

std::string zunAssignmentsFile::path()
{
    const std::string folder = folderPath();
    return folder.empty() ? folder : folder + kFileName;
}

bool zunAssignmentsFile::read(std::string& text)
{
    const std::string file = path();
    return !file.empty() && readPrefix(file, text) == 0;
}

bool zunAssignmentsFile::replace(std::string_view text)
{
    const std::string folder = folderPath();
    if (folder.empty() || !makeFolders(folder))
        return false;
    return replaceInFolder(folder, text) == 0;
}

int zunAssignmentsFile::merge(std::span<const zunAssignmentChange> changes)
{
    const std::string folder = folderPath();
    if (folder.empty()) return ENOENT;
    errno = 0;
    if (!makeFolders(folder))
        return errno == 0 || errno == EEXIST ? ENOTDIR : errno; // EEXIST: something that is not a folder
    const std::string file = folder + kFileName;
    const FileLock lock(file + kLockSuffix);
    if (lock.failure() != 0) return lock.failure();

    std::string current;
    if (const int error = readPrefix(file, current); error != 0 && error != ENOENT)
        return error; // a file that is there but unreadable must not be replaced by this change alone
    zunAssignmentList merged = zunAssignmentList::fromText(current);
    for (const zunAssignmentChange& change : changes)
        if (change.kind == zunAssignmentChange::Kind::removeParameter ||
            zunAssignmentList::isStorable(change.controller, change.parameterIndex))
            merged.apply(change);
    return replaceInFolder(folder, merged.toText());
}

int zunAssignmentsFile::replaceInFolder(const std::string& folder, std::string_view text)
{
    std::string temporaryPath;
    const int fd = createTemporary(folder, temporaryPath);
    if (fd < 0) return errno;
    int error = writeAll(fd, text) ? 0 : (errno != 0 ? errno : EIO);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporaryPath.c_str(), (folder + kFileName).c_str()) != 0) error = errno;
    if (error != 0)
    {
        ::unlink(temporaryPath.c_str());
        return error;
    }
    return syncFolder(folder);
}

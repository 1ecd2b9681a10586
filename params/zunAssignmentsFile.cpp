#include "params/zunAssignmentsFile.h"

#include "params/zunTextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
constexpr const char* kFolderName = "Velkaro";
constexpr const char* kFileName = "Ferrovox MIDI Assignments.txt";
// Beside the file, for the advisory lock of merge; never removed, since removing a lock file races
// with a writer that has just opened it.
constexpr const char* kLockSuffix = ".lock";
// The usual file mode before the umask, as fopen creates files.
constexpr mode_t kLockFileMode = 0666;

std::string folderPath()
{
    return zunTextFile::userFolder("XDG_DATA_HOME", ".local/share", kFolderName);
}

/// An exclusive flock on the lock file beside the assignments file, held while the object lives. A
/// symbolic link in its place is not followed.
class FileLock final
{
public:
    explicit FileLock(const std::string& lockPath)
    {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
        if (fd < 0)
        {
            error = errno;
            return;
        }
        int result;
        do
            result = ::flock(fd, LOCK_EX);
        while (result != 0 && errno == EINTR);
        if (result != 0) error = errno;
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
    return !file.empty() && zunTextFile::readPrefix(file, text, kMostBytesRead) == 0;
}

bool zunAssignmentsFile::replace(std::string_view text)
{
    return zunTextFile::replaceSynced(folderPath(), kFileName, text) == 0;
}

int zunAssignmentsFile::merge(std::span<const zunAssignmentChange> changes)
{
    const std::string folder = folderPath();
    if (folder.empty()) return ENOENT;
    if (const int error = zunTextFile::makeFolders(folder); error != 0) return error;
    const std::string file = folder + kFileName;
    const FileLock lock(file + kLockSuffix);
    if (lock.failure() != 0) return lock.failure();

    std::string current;
    if (const int error = zunTextFile::readPrefix(file, current, kMostBytesRead);
        error != 0 && error != ENOENT)
        return error; // a file that is there but unreadable must not be replaced by this change alone
    zunAssignmentList merged = zunAssignmentList::fromText(current);
    for (const zunAssignmentChange& change : changes)
        if (change.kind == zunAssignmentChange::Kind::removeParameter ||
            zunAssignmentList::isStorable(change.controller, change.parameterIndex))
            merged.apply(change);
    return zunTextFile::replaceSynced(folder, kFileName, merged.toText());
}

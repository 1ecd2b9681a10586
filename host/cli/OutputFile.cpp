/*
 * Builds an output in a temporary file and publishes it as the last step. The order is create,
 * write through temporaryPath, then commit; the destructor removes the temporary file if commit
 * was not reached or failed. Commit renames, hard-links or copies to standard output, depending on
 * the target and the no-clobber choice.
 */
#include "host/cli/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string cannotWrite(const std::string& target, int errorNumber)
{
    return "cannot write '" + target + "': " + std::strerror(errorNumber);
}

std::string temporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}
} // namespace

OutputFile::OutputFile(std::string targetPath, bool noClobber)
    : target(std::move(targetPath)), keepExisting(noClobber)
{
}

OutputFile::~OutputFile()
{
    if (!tempPath.empty() && !committed) std::remove(tempPath.c_str());
}

bool OutputFile::create(std::string& error)
{
    // Beside the target, so the final rename never crosses a file system.
    std::string pattern =
        (isStandardOutput() ? temporaryFolder() + "/ferrovox-stdout" : target) + ".partial-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
    {
        error = cannotWrite(isStandardOutput() ? "standard output" : target, errno);
        return false;
    }
    // mkstemp makes the file private; give it the permissions a newly created file normally gets.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives the
    // file mode 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    // Set only after success, so the destructor has no file to remove when creation failed.
    tempPath = pattern;
    return true;
}

bool OutputFile::commit(std::string& error)
{
    if (isStandardOutput())
    {
        if (!copyToStandardOutput(error)) return false;
        std::remove(tempPath.c_str());
        committed = true;
        return true;
    }
    if (keepExisting)
    {
        // A hard link fails if the target exists, so a file made meanwhile is never replaced either.
        if (link(tempPath.c_str(), target.c_str()) != 0)
        {
            error = errno == EEXIST ? "'" + target + "' exists (not replaced: --no-clobber)"
                                    : cannotWrite(target, errno);
            return false;
        }
        // After the link the file has two names; this drops the temporary one and leaves the
        // target.
        std::remove(tempPath.c_str());
    }
    else if (std::rename(tempPath.c_str(), target.c_str()) != 0)
    {
        error = cannotWrite(target, errno);
        return false;
    }
    committed = true;
    return true;
}

bool OutputFile::copyToStandardOutput(std::string& error)
{
    // Text still buffered in stdout must go out first, because the copy below writes to the
    // descriptor directly.
    std::fflush(stdout);
    const int in = open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
    {
        error = cannotWrite("standard output", errno);
        return false;
    }
    char chunk[65536];
    bool copied = true;
    for (;;)
    {
        const ssize_t got = read(in, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
        {
            copied = false;
            break;
        }
        for (ssize_t done = 0; done < got && copied;)
        {
            // A write may accept only part of the chunk, so done advances by what was taken and
            // the rest is tried again. With SIGPIPE ignored, a closed pipe ends up here as an
            // error.
            const ssize_t put = write(STDOUT_FILENO, chunk + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            copied = put > 0;
            done += put > 0 ? put : 0;
        }
        if (!copied) break;
    }
    // Saved before close, which may change errno.
    const int failure = errno;
    close(in);
    if (!copied) error = cannotWrite("standard output", failure);
    return copied;
}

bool OutputFile::writeContent(OutputFile& file, const void* data, std::size_t size, std::string& error)
{
    std::FILE* stream = std::fopen(file.temporaryPath().c_str(), "wb");
    bool written = stream != nullptr && std::fwrite(data, 1, size, stream) == size;
    // Closing flushes the buffer, so a full disk may show only here. The stream is closed even
    // when fwrite failed.
    if (stream != nullptr) written = (std::fclose(stream) == 0) && written;
    if (!written) error = cannotWrite(file.targetPath(), errno);
    return written;
}

bool OutputFile::writeAll(const std::string& targetPath, const void* data, std::size_t size,
                          std::string& error)
{
    OutputFile file(targetPath);
    // If a step fails, the later ones are skipped and the destructor of file cleans up.
    return file.create(error) && writeContent(file, data, size, error) && file.commit(error);
}

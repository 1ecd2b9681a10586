/*
 * Builds the output under a temporary name and moves it into place at the end. The calls must come
 * in the order create, write to the temporary path, commit. The stored temporary path stays empty
 * until create succeeds, and with the committed flag it tells the destructor whether there is a
 * file to remove.
 */
#include "host/cli/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

OutputFile::OutputFile(std::string targetPath) : target(std::move(targetPath)) {}

OutputFile::~OutputFile()
{
    if (!tempPath.empty() && !committed)
        std::remove(tempPath.c_str());
}

bool OutputFile::create(std::string& error)
{
    // Same folder as the target, so the final rename never crosses a file system.
    std::string pattern = target + ".partial-XXXXXX";
    // mkstemp replaces the X characters in place, so afterwards the pattern holds the real file
    // name.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
    {
        error = "cannot write '" + target + "': " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; give it the permissions a newly created file normally gets.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives the
    // file mode 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    tempPath = pattern;
    return true;
}

bool OutputFile::commit(std::string& error)
{
    if (std::rename(tempPath.c_str(), target.c_str()) != 0)
    {
        error = "cannot write '" + target + "': " + std::strerror(errno);
        return false;
    }
    committed = true;
    return true;
}

bool OutputFile::writeAll(const std::string& targetPath, const void* data, std::size_t size, std::string& error)
{
    OutputFile file(targetPath);
    if (!file.create(error))
        return false;
    std::FILE* stream = std::fopen(file.temporaryPath().c_str(), "wb");
    bool written = stream != nullptr && std::fwrite(data, 1, size, stream) == size;
    // Closing flushes buffered data and can fail by itself, so its result counts too. It stands
    // first so that it also runs after a failed write.
    if (stream != nullptr)
        written = (std::fclose(stream) == 0) && written;
    if (!written)
    {
        error = "cannot write '" + targetPath + "': " + std::strerror(errno);
        return false;
    }
    return file.commit(error);
}

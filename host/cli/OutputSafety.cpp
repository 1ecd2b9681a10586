/*
 * Decides whether a command's outputs collide with its inputs or with each other, before a file is
 * written. Each path becomes a Known record holding its resolved name and, where the file can be
 * queried, its device and inode; same() compares two such records. Inputs must be added before
 * outputs are claimed, because a claim is tested only against what is recorded so far.
 */
#include "host/cli/OutputSafety.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

OutputSafety::Known OutputSafety::describe(const std::string& path, bool output)
{
    Known known{path, {}, false, 0, 0};
    struct stat status = {};
    if (path == "-")
    {
        known.resolved = output ? "<standard output>" : "<standard input>";
        // Only a regular file gives a standard stream an identity. A terminal serves as both input
        // and output at once, and comparing its inode would report a collision that destroys
        // nothing.
        known.hasIdentity =
            fstat(output ? STDOUT_FILENO : STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode);
    }
    else
    {
        std::error_code ignored;
        // weakly_canonical resolves the part of the path that exists and tidies the rest as text,
        // so an output that is not there yet still gets a comparable name.
        known.resolved =
            std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored).string();
        known.hasIdentity = stat(path.c_str(), &status) == 0;
    }
    if (known.hasIdentity)
    {
        known.device = status.st_dev;
        known.inode = status.st_ino;
    }
    return known;
}

bool OutputSafety::same(const Known& a, const Known& b)
{
    // Device and inode together recognise a hard link under another name. If either file has no
    // identity, only the resolved names are left to compare.
    if (a.hasIdentity && b.hasIdentity) return a.device == b.device && a.inode == b.inode;
    return a.resolved == b.resolved;
}

void OutputSafety::addInput(const std::string& path)
{
    inputs.push_back(describe(path, false));
}

std::string OutputSafety::claimOutput(const std::string& path, const std::string& extension,
                                      const std::string& what)
{
    if (!extension.empty() && path != "-" && !hasExtension(path, extension))
        return what + " '" + path + "' must be a " + extension + " file";
    const Known output = describe(path, true);
    for (const Known& input : inputs)
        if (same(output, input))
            return what + " '" + path + "' would overwrite the input '" + input.path + "'";
    for (const Known& earlier : outputs)
        if (path != "-" && same(output, earlier))
            return what + " '" + path + "' is also the output '" + earlier.path + "'";
    // Recorded only after all checks pass, so a refused output does not block a later claim.
    outputs.push_back(output);
    return {};
}

bool OutputSafety::hasExtension(const std::string& path, const std::string& extension)
{
    // Without this check the iterator below would start before the beginning of a short path.
    if (path.size() < extension.size()) return false;
    return std::equal(
        extension.begin(), extension.end(), path.end() - static_cast<std::ptrdiff_t>(extension.size()),
        [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
}

bool OutputSafety::exists(const std::string& path)
{
    struct stat status = {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return path != "-" && lstat(path.c_str(), &status) == 0;
}

#pragma once
// Small text files of the user's own folders (settings, assignments), read whole and replaced in one
// step. Paths are absolute; the process's current directory is never read or changed (a host runs many
// plug-ins in one process). Non-audio threads only; safe from several threads and processes at once.

#include <cstddef>
#include <string>
#include <string_view>

class zunTextFile final
{
public:
    /// The folder under an XDG base folder: $variable/folder/ when variable holds an absolute path, else
    /// $HOME/homeFallback/folder/ (homeFallback such as ".config"); empty when neither is absolute.
    static std::string userFolder(const char* variable, const char* homeFallback, const char* folder);
    /// The whole file; false, with text unchanged, when it is missing or cannot be read.
    static bool read(const std::string& path, std::string& text);
    /// The same for a regular file of at most maxBytes; false for anything else (a FIFO, a device, a
    /// directory or a larger file), without waiting on it.
    static bool readRegular(const std::string& path, std::string& text, size_t maxBytes);
    /// The first maxBytes bytes of a regular file, cut after the last line break within them when the
    /// file is longer (so no line is read cut short), without waiting on a FIFO. 0, or the errno that
    /// says why not (ENOENT for a missing file, EISDIR or EINVAL for one that is not a regular file).
    static int readPrefix(const std::string& path, std::string& text, size_t maxBytes);
    /// Creates the folder and every missing parent (mode 0755), like "mkdir -p": 0, or the errno of the
    /// step that failed (ENOTDIR when something other than a folder stands in the way).
    static int makeFolders(const std::string& folder);
    /// Replaces folder + fileName with text in one step, creating missing folders (mode 0755): the text
    /// goes to a temporary file in the same folder that is then renamed over the old file, so a reader, a
    /// crash or a second writer never sees a torn or mixed file. A symbolic link at the path is replaced
    /// by the file, never written through. folder ends in '/'. False when any step fails; nothing is
    /// left behind.
    static bool replace(const std::string& folder, const char* fileName, std::string_view text);
    /// replace, with the temporary file synced to disk before the rename and the folder after it, so the
    /// new file survives a crash of the machine: 0, or the errno of the step that failed.
    static int replaceSynced(const std::string& folder, const char* fileName, std::string_view text);

private:
    static int replaceInFolder(const std::string& folder, const char* fileName, std::string_view text,
                               bool sync);
};

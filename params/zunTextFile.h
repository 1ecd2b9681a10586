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
    /// Replaces folder + fileName with text in one step, creating missing folders (mode 0755): the text
    /// goes to a temporary file in the same folder that is then renamed over the old file, so a reader, a
    /// crash or a second writer never sees a torn or mixed file. A symbolic link at the path is replaced
    /// by the file, never written through. folder ends in '/'. False when any step fails; nothing is
    /// left behind.
    static bool replace(const std::string& folder, const char* fileName, std::string_view text);
};

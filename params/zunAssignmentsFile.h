#pragma once
// The shared MIDI assignments file "Ferrovox MIDI Assignments.txt" in the folder "Velkaro": where it lives
// on this platform and how it is read and replaced. This pair holds everything platform-specific about
// it, so another platform swaps only these two files. Linux: $XDG_DATA_HOME/Velkaro/ when XDG_DATA_HOME is
// an absolute path, else $HOME/.local/share/Velkaro/. The file is opened by its full path; the process's
// current directory is never read or changed (a host runs many plug-ins in one process).
// Non-audio threads only; safe from several threads and processes at once.

#include <string>
#include <string_view>

class zunAssignmentsFile final
{
public:
    /// The file's full path by the folder rule; empty when no absolute folder can be named.
    static std::string path();
    /// The whole file; false, with text unchanged, when it is missing or cannot be read.
    static bool read(std::string& text);
    /// Replaces the file with text in one step, creating missing folders (mode 0755): the text goes to a
    /// temporary file in the same folder that is then renamed over the old file, so a reader, a crash or
    /// a second writer never sees a torn or mixed file. False when any step fails; nothing is left behind.
    static bool replace(std::string_view text);
};

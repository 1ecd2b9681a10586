#pragma once
// The shared MIDI assignments file "Ferrovox MIDI Assignments.txt" in the folder "Velkaro": where it lives
// on this platform and how it is read and replaced. This pair holds everything platform-specific about
// it, so another platform swaps only these two files. Linux: $XDG_DATA_HOME/Velkaro/ when XDG_DATA_HOME is
// an absolute path, else $HOME/.local/share/Velkaro/. The file is opened by its full path; the process's
// current directory is never read or changed (a host runs many plug-ins in one process).
// Non-audio threads only; safe from several threads and processes at once.

#include "params/zunAssignmentList.h"

#include <span>
#include <string>
#include <string_view>

class zunAssignmentsFile final
{
public:
    /// How much of the file is read: every distinct pair in the form the effect writes ("25 127\n",
    /// 7 bytes each, 23 KB for all) fits many times over, and a file of any size costs no more.
    static constexpr size_t kMostBytesRead = 64 * 1024;

    /// The file's full path by the folder rule; empty when no absolute folder can be named.
    static std::string path();
    /// The file's first kMostBytesRead bytes, cut after the last line break within them when the file
    /// is longer (so no number is cut in two); false, with text unchanged, when it is missing or cannot
    /// be read.
    static bool read(std::string& text);
    /// Merges changes, in order, into the file's current content and replaces the file with the result,
    /// all under an advisory lock (flock) on the lock file beside it, so that writers in any process
    /// and instance never lose each other's changes: read, apply, write a temporary file, fsync it,
    /// rename it over the file, fsync the folder. A missing file counts as empty; one that is there but
    /// cannot be read is left as it is. Returns 0, or the errno of the step that failed.
    static int merge(std::span<const zunAssignmentChange> changes);
    /// Replaces the file with text in one step, creating missing folders (mode 0755): the text goes to a
    /// temporary file in the same folder, synced to disk, that is then renamed over the old file (a
    /// symbolic link there is replaced, never written through), and the folder is synced, so a reader,
    /// a crash or a second writer never sees a torn or mixed file. False when any step fails; nothing is
    /// left behind.
    static bool replace(std::string_view text);
};

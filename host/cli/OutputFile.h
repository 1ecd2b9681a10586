#pragma once
// An output file that appears only when it is complete: everything is written into a temporary file
// beside the target, which `commit` renames over the target. A run that fails or is interrupted
// before `commit` leaves neither a half-written target nor the temporary file behind. The target "-"
// is standard output: the temporary file then lies in the temporary folder and `commit` copies it out.
// Main thread.

#include <string>

class OutputFile final
{
public:
    /// Remembers the target; nothing is created yet. With `noClobber` an existing target is kept and
    /// `commit` fails instead.
    explicit OutputFile(std::string targetPath, bool noClobber = false);
    /// Removes the temporary file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Creates the empty temporary file; on failure returns false and sets `error`.
    bool create(std::string& error);
    /// Path of the temporary file to write into (valid after `create`).
    const std::string& temporaryPath() const noexcept { return tempPath; }
    const std::string& targetPath() const noexcept { return target; }
    bool isStandardOutput() const noexcept { return target == "-"; }
    /// Renames the temporary file over the target (or copies it to standard output); on failure
    /// returns false and sets `error`.
    bool commit(std::string& error);

    /// Writes `size` bytes as the whole file content: create, write, commit.
    static bool writeAll(const std::string& targetPath, const void* data, std::size_t size,
                         std::string& error);
    /// Writes `size` bytes into the temporary file of a created `file`; on failure sets `error`.
    static bool writeContent(OutputFile& file, const void* data, std::size_t size, std::string& error);

private:
    bool copyToStandardOutput(std::string& error);

    std::string target;
    std::string tempPath;
    bool keepExisting;
    bool committed = false;
};

#pragma once
// The rules that keep a command from destroying what it reads: no output may be one of the inputs,
// by path or by identity (the same file through a link), no two outputs may be the same file, and
// every output must have the extension of its kind. Main thread.

#include <string>
#include <sys/types.h>
#include <vector>

class OutputSafety final
{
public:
    /// Remembers an input file ("-" is standard input).
    void addInput(const std::string& path);
    /// Checks an output ("-" is standard output) against the inputs and the outputs claimed so far;
    /// `extension` (".png", ".fxb") is required when not empty and `what` names the output in the
    /// message. Returns an empty text, or the usage error.
    std::string claimOutput(const std::string& path, const std::string& extension, const std::string& what);

    /// True if `path` ends in `extension`, case ignored.
    static bool hasExtension(const std::string& path, const std::string& extension);
    /// True if something exists at `path`.
    static bool exists(const std::string& path);

private:
    struct Known
    {
        std::string path;     ///< as given
        std::string resolved; ///< absolute, with links in the folders resolved
        bool hasIdentity;
        dev_t device;
        ino_t inode;
    };
    static Known describe(const std::string& path, bool output);
    static bool same(const Known& a, const Known& b);

    std::vector<Known> inputs;
    std::vector<Known> outputs;
};

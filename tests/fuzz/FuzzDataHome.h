#pragma once
// Points XDG_DATA_HOME at a fresh temporary folder for the whole fuzz process, so the MIDI assignments
// file a target writes or an instance reads is never the user's own; the folder is removed at exit.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzDataHome
{
inline std::string& root()
{
    static std::string path;
    return path;
}

inline void removeRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(root(), ignored);
}

/// Creates the folder once and sets XDG_DATA_HOME to it; returns its path.
inline const std::string& enter()
{
    if (root().empty())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ferrovox-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root() = pattern;
        setenv("XDG_DATA_HOME", root().c_str(), 1);
        std::atexit(removeRoot);
    }
    return root();
}
} // namespace fuzzDataHome

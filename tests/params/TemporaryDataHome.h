#pragma once
// Points XDG_DATA_HOME (or another XDG base variable) at a fresh temporary folder for one test, so the
// MIDI assignments file or the settings file of the test never touches the user's own; removes the
// folder and restores the variable afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class TemporaryDataHome
{
public:
    explicit TemporaryDataHome(const char* baseVariable = "XDG_DATA_HOME") : variable(baseVariable)
    {
        if (const char* old = std::getenv(variable)) previous = old;
        std::string pattern = (std::filesystem::temp_directory_path() / "ferrovox-data-XXXXXX").string();
        root = mkdtemp(pattern.data());
        setenv(variable, root.c_str(), 1);
    }
    ~TemporaryDataHome()
    {
        std::filesystem::remove_all(root);
        if (previous)
            setenv(variable, previous->c_str(), 1);
        else
            unsetenv(variable);
    }
    TemporaryDataHome(const TemporaryDataHome&) = delete;
    TemporaryDataHome& operator=(const TemporaryDataHome&) = delete;

    std::filesystem::path folder() const { return root / "Velkaro"; }
    std::filesystem::path file() const { return folder() / "Ferrovox MIDI Assignments.txt"; }

    /// The file's content; nullopt when there is no file.
    std::optional<std::string> fileText() const
    {
        std::ifstream in(file(), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeFile(const std::string& text) const
    {
        std::filesystem::create_directories(folder());
        std::ofstream(file(), std::ios::binary) << text;
    }

    std::filesystem::path root;

private:
    const char* variable;
    std::optional<std::string> previous;
};

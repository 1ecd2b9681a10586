#pragma once
// Test support for the tool's tests: a fresh temporary folder per test, the built `ferrovox` run as a
// subprocess with its standard output and error captured, and generated audio files.

#include "host/cli/AudioBuffer.h"
#include "host/cli/SoundFile.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed on to the child, so the tool sees the same environment variables as the test.
extern char** environ;

struct ToolResult
{
    // Stays -1 if the process could not be started, and is -1 too if a signal ended it; real exit
    // codes run from 0 to 255.
    int status = -1;
    std::string out;
    std::string err;
};

class ToolTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // then holds the folder's name.
        std::string pattern = (std::filesystem::temp_directory_path() / "ferrovox-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }

    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    /// Runs ferrovox with the arguments; the plug-in is named with --plugin unless `withPlugin` is false.
    /// With `interruptAfterMs` > 0 the process gets `signal` after that many milliseconds.
    ToolResult run(std::vector<std::string> args, bool withPlugin = true, int interruptAfterMs = 0,
                   int signal = SIGINT) const
    {
        if (withPlugin && !args.empty()) args.insert(args.begin() + 1, {"--plugin", FERROVOX_PLUGIN_PATH});
        args.insert(args.begin(), FERROVOX_TOOL_PATH);
        return spawn(args, interruptAfterMs, signal);
    }

    /// Runs a shell command line with $TOOL standing for ferrovox and $PLUGIN for the plug-in path.
    ToolResult runShell(const std::string& commandLine) const
    {
        std::string line = "TOOL='" FERROVOX_TOOL_PATH "'; PLUGIN='" FERROVOX_PLUGIN_PATH "'; " + commandLine;
        return spawn({"/bin/sh", "-c", line}, 0, 0);
    }

    /// Runs the program args[0]; the standard output and error are captured.
    ToolResult spawn(std::vector<std::string> args, int interruptAfterMs, int signal) const
    {
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        const std::string outPath = path(".stdout"), errPath = path(".stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ToolResult result;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        {
            int status = 0;
            if (interruptAfterMs > 0)
            {
                usleep(static_cast<useconds_t>(interruptAfterMs) * 1000);
                kill(pid, signal);
            }
            waitpid(pid, &status, 0);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = readText(outPath);
        result.err = readText(errPath);
        std::filesystem::remove(outPath);
        std::filesystem::remove(errPath);
        return result;
    }

    /// `text` with every "$DIR" replaced by `folder`.
    static std::string replaceDir(std::string text, const std::string& folder)
    {
        for (std::size_t at; (at = text.find("$DIR")) != std::string::npos;)
            text.replace(at, 4, folder);
        return text;
    }

    static std::string readText(const std::string& file)
    {
        // Binary mode keeps the bytes unchanged, which the PNG check relies on. A file that cannot
        // be opened gives an empty string.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// The names of the files in the folder (or in `folder` under it), sorted.
    std::vector<std::string> files(const std::string& folder = "") const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? dir : dir / folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    /// A test sound: a decaying chord with a click every 0.1 s, different in each channel.
    static AudioBuffer testSignal(double rateHz, int numChannels, double seconds)
    {
        AudioBuffer audio;
        audio.sampleRateHz = rateHz;
        const auto frames = static_cast<std::size_t>(seconds * rateHz);
        audio.channels.assign(static_cast<std::size_t>(numChannels), std::vector<float>(frames));
        for (std::size_t c = 0; c < audio.numChannels(); ++c)
            for (std::size_t i = 0; i < frames; ++i)
            {
                const double t = static_cast<double>(i) / rateHz;
                // The first channel sounds at 110 Hz and the second at 165 Hz, so swapped or
                // merged channels show up. The 1320 Hz partial is common to all.
                const double tone = std::sin(2.0 * std::numbers::pi * (110.0 + 55.0 * c) * t) +
                                    0.5 * std::sin(2.0 * std::numbers::pi * 1320.0 * t);
                // A click is eight samples long; at 48000 Hz one starts every 4800 samples.
                const double click = (i % static_cast<std::size_t>(rateHz / 10.0)) < 8 ? 0.6 : 0.0;
                audio.channels[c][i] = static_cast<float>(0.4 * tone * std::exp(-3.0 * t) + click);
            }
        return audio;
    }

    std::string writeSignal(const std::string& name, const AudioBuffer& audio,
                            SoundFile::Bits bits = SoundFile::Bits::float32) const
    {
        std::string error;
        EXPECT_TRUE(SoundFile::write(path(name), audio, bits, error)) << error;
        return path(name);
    }

    static AudioBuffer readSound(const std::string& file)
    {
        AudioBuffer audio;
        std::string error;
        EXPECT_TRUE(SoundFile::read(file, audio, error)) << error;
        return audio;
    }

    std::filesystem::path dir;
};

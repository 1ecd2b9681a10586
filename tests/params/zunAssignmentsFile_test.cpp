/*
 * Tests where the assignments text is stored and how it is read and replaced on disk. The location
 * follows from two environment variables, which are process-wide state, so tests that change them
 * do so through a scoped object that puts the old values back. Replacing has to be all or nothing:
 * a reader sees one whole version, and no helper file stays in the folder afterwards.
 */
#include "params/zunAssignmentsFile.h"

#include "tests/params/TemporaryDataHome.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
/// Sets or clears one environment variable for a scope.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : name(name)
    {
        // The old value is copied, since setenv may invalidate the pointer getenv returned. An
        // empty optional means the variable was not set, which differs from being set to an empty
        // string.
        if (const char* old = std::getenv(name))
            previous = old;
        // A null value clears the variable, while "" sets it to empty; the path rule is tested
        // with both.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }

private:
    const char* name;
    std::optional<std::string> previous;
};

std::vector<std::string> namesIn(const fs::path& folder)
{
    // Directory order is unspecified, so the result is compared only with one-name lists. Hidden
    // files are listed too, which exposes a leftover temporary file whatever its name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}
} // namespace

struct FolderCase
{
    const char* xdgDataHome;
    const char* home;
    std::string expected;
};

class ZunAssignmentsFilePath : public testing::TestWithParam<FolderCase>
{
};

// XDG_DATA_HOME is used only if it is an absolute path. Unset, empty or relative, it gives way to
// HOME with .local/share added, and if HOME is missing or relative too, the path is empty.
TEST_P(ZunAssignmentsFilePath, FollowsTheXdgDataFolderRule)
{
    ScopedVariable xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    ScopedVariable home("HOME", GetParam().home);
    EXPECT_EQ(zunAssignmentsFile::path(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, ZunAssignmentsFilePath,
    testing::Values(FolderCase{"/data", "/home/u", "/data/Velkaro/Ferrovox MIDI Assignments.txt"},
                    FolderCase{nullptr, "/home/u", "/home/u/.local/share/Velkaro/Ferrovox MIDI Assignments.txt"},
                    FolderCase{"", "/home/u", "/home/u/.local/share/Velkaro/Ferrovox MIDI Assignments.txt"},
                    FolderCase{"relative/data", "/home/u",
                               "/home/u/.local/share/Velkaro/Ferrovox MIDI Assignments.txt"},
                    FolderCase{nullptr, nullptr, ""}, FolderCase{nullptr, "relative", ""}));

class ZunAssignmentsFileOnDisk : public testing::Test
{
protected:
    // The test framework makes a new fixture for each test, so no file carries over from one to
    // the next.
    TemporaryDataHome data;
};

TEST_F(ZunAssignmentsFileOnDisk, ReadingAMissingFileFailsAndLeavesTheTextAlone)
{
    std::string text = "unchanged";
    EXPECT_FALSE(zunAssignmentsFile::read(text));
    EXPECT_EQ(text, "unchanged");
    // Reading must not create the folder as a side effect.
    EXPECT_FALSE(fs::exists(data.folder()));
}

TEST_F(ZunAssignmentsFileOnDisk, ReplaceCreatesMissingFoldersAndLeavesOnlyTheFile)
{
    // Neither a nor b exists yet, so the whole chain of folders has to be made.
    ScopedVariable xdg("XDG_DATA_HOME", (data.root / "a" / "b").c_str());
    const fs::path folder = data.root / "a" / "b" / "Velkaro";
    // The working directory belongs to the whole process, so changing it while creating folders
    // would affect other threads.
    const fs::path cwd = fs::current_path();
    ASSERT_TRUE(zunAssignmentsFile::replace("21 74\n"));
    EXPECT_EQ(fs::current_path(), cwd);
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The mask leaves only the write bits for group and others, 0022, so a stricter umask giving
    // 0700 passes and 0775 fails.
    EXPECT_EQ(info.st_mode & 0777 & ~0755u, 0u); // 0755 less the umask
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Ferrovox MIDI Assignments.txt"});
    std::string text;
    ASSERT_TRUE(zunAssignmentsFile::read(text));
    EXPECT_EQ(text, "21 74\n");
}

TEST_F(ZunAssignmentsFileOnDisk, ReplaceOverwritesTheWholeFile)
{
    data.writeFile("1 1\n2 2\n3 3\n4 4\n");
    ASSERT_TRUE(zunAssignmentsFile::replace("9 9\n"));
    EXPECT_EQ(data.fileText(), "9 9\n");
    ASSERT_TRUE(zunAssignmentsFile::replace(""));
    EXPECT_EQ(data.fileText(), "");
}

TEST_F(ZunAssignmentsFileOnDisk, ReplaceFailsWithoutAFolderToWriteIn)
{
    // A plain file where the folder should be: nothing can be created, nothing is left behind.
    std::ofstream(data.folder()) << "not a folder";
    EXPECT_FALSE(zunAssignmentsFile::replace("21 74\n"));
    EXPECT_EQ(namesIn(data.root), std::vector<std::string>{"Velkaro"});
    EXPECT_TRUE(fs::is_regular_file(data.folder()));
}

TEST_F(ZunAssignmentsFileOnDisk, ReplaceFailsWithoutAnyFolderRule)
{
    ScopedVariable xdg("XDG_DATA_HOME", nullptr);
    ScopedVariable home("HOME", nullptr);
    EXPECT_FALSE(zunAssignmentsFile::replace("21 74\n"));
    std::string text;
    EXPECT_FALSE(zunAssignmentsFile::read(text));
}

TEST_F(ZunAssignmentsFileOnDisk, ConcurrentWritersNeverLeaveATornFile)
{
    // Two writers replace the file with long texts of their own while a reader checks every version
    // it sees is one of them, whole.
    const std::string first(64 * 1024, '1');
    // Length and character both differ from the first text, so a mixture shows up, and so does a
    // 48 KiB write over the 64 KiB text that leaves the old tail in place.
    const std::string second(48 * 1024, '2');
    // The file has to exist before the loop, because every read in it must succeed.
    ASSERT_TRUE(zunAssignmentsFile::replace(first));
    std::atomic<bool> stop{false};
    auto writer = [&stop](const std::string& text)
    {
        while (!stop.load())
            zunAssignmentsFile::replace(text);
    };
    // std::thread copies its arguments unless they are wrapped; the strings outlive both threads,
    // which are joined below.
    std::thread a(writer, std::cref(first));
    std::thread b(writer, std::cref(second));
    int torn = 0;
    for (int i = 0; i < 300; ++i)
    {
        std::string text;
        ASSERT_TRUE(zunAssignmentsFile::read(text));
        // Adds 1 when the text equals neither version, as the comparisons bind tighter than && and
        // +=.
        torn += text != first && text != second;
    }
    // Must come before the joins, which would otherwise wait forever.
    stop = true;
    a.join();
    b.join();
    EXPECT_EQ(torn, 0);
    // Checked only after both writers have ended, since a replacement in progress may have a
    // temporary file in the folder.
    EXPECT_EQ(namesIn(data.folder()), std::vector<std::string>{"Ferrovox MIDI Assignments.txt"});
}

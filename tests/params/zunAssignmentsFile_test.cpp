#include "params/zunAssignmentsFile.h"

#include "tests/params/TemporaryDataHome.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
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
        if (const char* old = std::getenv(name)) previous = old;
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
    testing::Values(
        FolderCase{"/data", "/home/u", "/data/Velkaro/Ferrovox MIDI Assignments.txt"},
        FolderCase{nullptr, "/home/u", "/home/u/.local/share/Velkaro/Ferrovox MIDI Assignments.txt"},
        FolderCase{"", "/home/u", "/home/u/.local/share/Velkaro/Ferrovox MIDI Assignments.txt"},
        FolderCase{"relative/data", "/home/u", "/home/u/.local/share/Velkaro/Ferrovox MIDI Assignments.txt"},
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

// A file of any size costs the reader no more than its first kMostBytesRead bytes, cut after the last
// whole line so that no number is read cut in two.
TEST_F(ZunAssignmentsFileOnDisk, ReadingStopsAtABoundedPrefixEndingWithAWholeLine)
{
    const size_t limit = zunAssignmentsFile::kMostBytesRead;
    std::string text;
    while (text.size() < limit - 2)
        text += "9 7\n";
    text.resize(limit - 2);
    text += "\n125 1\n21 74\n"; // the pair "125 1" straddles the limit
    data.writeFile(text + std::string(1 << 20, '\n'));
    std::string read;
    ASSERT_TRUE(zunAssignmentsFile::read(read));
    EXPECT_EQ(read.size(), limit - 1);
    EXPECT_EQ(read.back(), '\n');
    EXPECT_EQ(read, text.substr(0, limit - 1));
}

class ZunAssignmentsFileMerge : public ZunAssignmentsFileOnDisk
{
protected:
    static zunAssignmentChange learn(int8_t controller, int32_t parameter)
    {
        return {zunAssignmentChange::Kind::learn, controller, parameter};
    }
    static zunAssignmentChange removal(int32_t parameter)
    {
        return {zunAssignmentChange::Kind::removeParameter, 0, parameter};
    }
};

TEST_F(ZunAssignmentsFileMerge, AppliesOnlyItsChangesToWhatTheFileHoldsNow)
{
    data.writeFile("3 7\n9 7\n3 7\n30 7\n");
    const zunAssignmentChange first[] = {learn(8, 9), learn(7, 3)};
    ASSERT_EQ(zunAssignmentsFile::merge(first), 0);
    EXPECT_EQ(data.fileText(), "9 7\n3 7\n9 8\n");
    const zunAssignmentChange second[] = {removal(9), learn(100, 99)};
    ASSERT_EQ(zunAssignmentsFile::merge(second), 0);
    EXPECT_EQ(data.fileText(), "3 7\n");
    // The lock file stays beside the file; no temporary file is left.
    EXPECT_EQ(namesIn(data.folder()).size(), 2u);
    EXPECT_TRUE(fs::exists(data.folder() / "Ferrovox MIDI Assignments.txt.lock"));
}

TEST_F(ZunAssignmentsFileMerge, StartsFromNothingWithoutAFileAndCreatesTheFolder)
{
    const zunAssignmentChange change[] = {learn(74, 21)};
    ASSERT_EQ(zunAssignmentsFile::merge(change), 0);
    EXPECT_EQ(data.fileText(), "21 74\n");
}

// A file replaced by a symbolic link: the link is replaced by the merged file, its target never written.
TEST_F(ZunAssignmentsFileMerge, ReplacesASymbolicLinkAndNeverWritesThroughIt)
{
    fs::create_directories(data.folder());
    const fs::path target = data.root / "elsewhere.txt";
    std::ofstream(target) << "5 5\n";
    fs::create_symlink(target, data.file());
    const zunAssignmentChange change[] = {learn(74, 21)};
    ASSERT_EQ(zunAssignmentsFile::merge(change), 0);
    EXPECT_FALSE(fs::is_symlink(data.file()));
    EXPECT_EQ(data.fileText(), "5 5\n21 74\n");
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "5 5\n");
}

// Failures say why and leave the file as it was; a file that is there but cannot be read is never
// replaced by one change alone, which would drop everything else in it.
TEST_F(ZunAssignmentsFileMerge, FailsWithTheReasonAndLeavesTheFile)
{
    const zunAssignmentChange change[] = {learn(74, 21)};
    std::ofstream(data.folder()) << "not a folder";
    EXPECT_EQ(zunAssignmentsFile::merge(change), ENOTDIR);
    fs::remove(data.folder());

    fs::create_directories(data.file()); // the file's name taken by a folder: it cannot be read
    EXPECT_EQ(zunAssignmentsFile::merge(change), EISDIR);
    EXPECT_TRUE(fs::is_directory(data.file()));
    fs::remove(data.file());

    if (geteuid() != 0) // the superuser writes into any folder
    {
        data.writeFile("3 7\n");
        fs::permissions(data.folder(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(zunAssignmentsFile::merge(change), EACCES);
        fs::permissions(data.folder(), fs::perms::owner_all);
        EXPECT_EQ(data.fileText(), "3 7\n");
    }
}

// The user's zoom in the settings file: reading it from text, writing it back with every other line
// kept, and the file itself (where it lives, atomic replacement, broken files, links and FIFOs).

#include "editor/zunZoomSetting.h"
#include "tests/params/TemporaryDataHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
// Checks the zoom setting at two levels: parse and withZoom work on text alone, while path, load
// and save work on the file. Each file test gets a temporary configuration folder through an
// environment variable, and path follows the environment as it is at the time of the call. Reading
// falls back to zoom 1 whenever no usable value is found, and save reports failure through its
// result.
struct ParseCase
{
    const char* text;
    int zoom;
};

struct RewriteCase
{
    const char* text;
    int zoom;
    const char* written;
};

class SettingsFolder : public ::testing::Test
{
protected:
    // Spelled out here instead of calling path(), so that path() can be tested against it.
    fs::path file() const { return home.root / "Velkaro" / "Ferrovox.conf"; }
    // Makes the folder first, because an output stream does not create directories. The stream is
    // a temporary that closes at the end of its statement, so the bytes are in the file before the
    // next call reads it.
    void write(const std::string& text) const
    {
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << text;
    }
    std::string read() const
    {
        std::ifstream in(file(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TemporaryDataHome home{"XDG_CONFIG_HOME"};
};
} // namespace

class ZunZoomSettingParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ZunZoomSettingParse, ReadsTheLastZoomLineElseOne)
{
    EXPECT_EQ(zunZoomSetting::parse(GetParam().text), GetParam().zoom) << GetParam().text;
}

// A line counts only if it is exactly zoom=1 or zoom=2, with an optional carriage return and no
// need for a final newline. Spaces, capitals, other numbers and trailing characters all give 1.
// With two valid lines the later one wins, so 2 followed by 1 reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ZunZoomSettingParse,
    ::testing::Values(ParseCase{"zoom=2\n", 2}, ParseCase{"zoom=1\n", 1}, ParseCase{"zoom=2", 2},
                      ParseCase{"zoom=2\r\n", 2}, ParseCase{"theme=dark\nzoom=2\nother=1\n", 2},
                      ParseCase{"zoom=2\nzoom=1\n", 1}, ParseCase{"", 1}, ParseCase{"zoom=3\n", 1},
                      ParseCase{"zoom=0\n", 1}, ParseCase{"zoom=22\n", 1}, ParseCase{"zoom=\n", 1},
                      ParseCase{"zoom = 2\n", 1}, ParseCase{" zoom=2\n", 1}, ParseCase{"zoom=2x\n", 1},
                      ParseCase{"\x89PNG\r\n\x1a\n", 1}, ParseCase{"ZOOM=2\n", 1}));

class ZunZoomSettingRewrite : public ::testing::TestWithParam<RewriteCase>
{
};

TEST_P(ZunZoomSettingRewrite, SetsTheZoomLineAndKeepsEveryOtherLine)
{
    EXPECT_EQ(zunZoomSetting::withZoom(GetParam().text, GetParam().zoom), GetParam().written);
}

// The first zoom line is replaced in place, even with a junk value, and later ones are dropped.
// Without one, a line is appended, after a newline if the text lacks a final one. Other lines keep
// their CRLF endings, but the new zoom line ends in a plain newline.
INSTANTIATE_TEST_SUITE_P(Texts, ZunZoomSettingRewrite,
                         ::testing::Values(RewriteCase{"", 2, "zoom=2\n"},
                                           RewriteCase{"zoom=1\n", 2, "zoom=2\n"},
                                           RewriteCase{"a=1\nzoom=1\nb=2\n", 2, "a=1\nzoom=2\nb=2\n"},
                                           RewriteCase{"# mine\nother=x", 2, "# mine\nother=x\nzoom=2\n"},
                                           RewriteCase{"zoom=2\nkeep\nzoom=1\n", 1, "zoom=1\nkeep\n"},
                                           RewriteCase{"a=1\r\nzoom=2\r\n", 1, "a=1\r\nzoom=1\n"},
                                           RewriteCase{"zoom=junk\n", 2, "zoom=2\n"}));

TEST_F(SettingsFolder, SavedZoomIsLoadedAndOtherLinesStay)
{
    EXPECT_EQ(zunZoomSetting::load(), 1) << "no file yet";
    write("theme=dark\n");
    ASSERT_TRUE(zunZoomSetting::save(2));
    EXPECT_EQ(zunZoomSetting::load(), 2);
    EXPECT_EQ(read(), "theme=dark\nzoom=2\n");
    ASSERT_TRUE(zunZoomSetting::save(1));
    EXPECT_EQ(read(), "theme=dark\nzoom=1\n");
    // 3 is not a valid zoom: the call must fail and leave the file as it was.
    EXPECT_FALSE(zunZoomSetting::save(3));
    EXPECT_EQ(read(), "theme=dark\nzoom=1\n");
    // Only the file itself is in the folder: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator{}), 1);
}

TEST_F(SettingsFolder, FolderIsMadeAndNamedByTheVariableElseHome)
{
    EXPECT_EQ(zunZoomSetting::path(), file().string());
    // No write() came before, so save has to create the folder itself.
    ASSERT_TRUE(zunZoomSetting::save(2));
    EXPECT_TRUE(fs::is_regular_file(file()));

    // A relative XDG_CONFIG_HOME does not count: ~/.config is used.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    setenv("HOME", home.root.c_str(), 1);
    EXPECT_EQ(zunZoomSetting::path(), (home.root / ".config" / "Velkaro" / "Ferrovox.conf").string());
    // With both variables relative there is no usable location: path is empty, load gives the
    // default and save fails instead of writing below the working directory.
    setenv("HOME", "not/absolute", 1);
    EXPECT_EQ(zunZoomSetting::path(), "");
    EXPECT_EQ(zunZoomSetting::load(), 1);
    EXPECT_FALSE(zunZoomSetting::save(2));
    // HOME belongs to the whole process, so it is put back for the tests that run later.
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(SettingsFolder, BrokenFilesReadAsOne)
{
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // 7 bytes for the first line and 12 for the second.
    write(std::string("zoom=2\n\0\xff\xfe garbage\n", 19));
    EXPECT_EQ(zunZoomSetting::load(), 2) << "unknown bytes on other lines do not matter";
    write("zoom=two\n");
    EXPECT_EQ(zunZoomSetting::load(), 1);
    // Far larger than any settings file: not read at all.
    write("zoom=2\n" + std::string(100 * 1024, '#'));
    // The text starts with a valid zoom=2 line, so getting 1 shows that the size alone ruled the
    // file out.
    EXPECT_EQ(zunZoomSetting::load(), 1);
    // A folder in the file's place.
    fs::remove(file());
    // The regular file has to be removed first, since a directory cannot be created under a name
    // already in use.
    fs::create_directories(file());
    EXPECT_EQ(zunZoomSetting::load(), 1);
    EXPECT_FALSE(zunZoomSetting::save(2));
}

TEST_F(SettingsFolder, FifoInTheFilesPlaceIsNotWaitedOn)
{
    fs::create_directories(file().parent_path());
    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // plain open would hang the test. Saving then puts a regular file in its place.
    EXPECT_EQ(zunZoomSetting::load(), 1);
    ASSERT_TRUE(zunZoomSetting::save(2));
    EXPECT_TRUE(fs::is_regular_file(file()));
    EXPECT_EQ(zunZoomSetting::load(), 2);
}

TEST_F(SettingsFolder, LinkAtThePathIsReadButNotWrittenThrough)
{
    const fs::path target = home.root / "elsewhere.conf";
    std::ofstream(target, std::ios::binary) << "mine=1\nzoom=2\n";
    fs::create_directories(file().parent_path());
    fs::create_symlink(target, file());
    EXPECT_EQ(zunZoomSetting::load(), 2);
    // Save takes the other lines from the link's target but replaces the link itself. The new file
    // therefore holds mine=1 with the new zoom, while the target keeps zoom=2.
    ASSERT_TRUE(zunZoomSetting::save(1));
    EXPECT_FALSE(fs::is_symlink(file()));
    EXPECT_EQ(read(), "mine=1\nzoom=1\n");
    std::ifstream in(target, std::ios::binary);
    std::ostringstream untouched;
    untouched << in.rdbuf();
    EXPECT_EQ(untouched.str(), "mine=1\nzoom=2\n");
}

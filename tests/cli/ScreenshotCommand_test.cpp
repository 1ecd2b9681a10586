/*
 * Runs the built tool's screenshot command as a subprocess and judges it by exit status, printed
 * text and the PNG it leaves in the test's temporary folder. The pictures are decoded again with
 * cairo, and their size and one pixel at the corner of the learn outline stand for the whole
 * drawing. An outlined picture is set against a plain one, a doubled one against a single one, and
 * bad arguments must leave no file at all.
 */
#include "tests/cli/ToolRunner.h"
#include "tests/params/TemporaryDataHome.h"

#include <cairo.h>

#include <cstring>
#include <fstream>

using ScreenshotCommand = ToolTest;

namespace
{
/// The "Input" knob's top left pixel: where the learn outline lies.
constexpr int kInputLeft = 523;
constexpr int kInputTop = 106;

// Stays all zero when the file cannot be decoded, so the size checks fail instead of the reading.
struct Png
{
    int width = 0;
    int height = 0;
    // The pixel as cairo stores it, a 32-bit word with alpha in the top byte: opaque white is
    // 0xffffffff.
    uint32_t inputCorner = 0;
};

/// The image at path; inputCorner read at the corner's place at zoom.
Png readPng(const std::string& path, int zoom = 1)
{
    Png png;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // Cairo hands back an error surface rather than null, so the status decides, and destroying it
    // below is right in both cases.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
    {
        png.width = cairo_image_surface_get_width(surface);
        png.height = cairo_image_surface_get_height(surface);
        // Rows are a stride apart, counted in bytes, which may be more than width * 4. At zoom 2
        // the corner is row 212, column 1046.
        const unsigned char* row = cairo_image_surface_get_data(surface) +
                                   zoom * kInputTop * cairo_image_surface_get_stride(surface);
        std::memcpy(&png.inputCorner, row + zoom * kInputLeft * 4, 4);
    }
    cairo_surface_destroy(surface);
    return png;
}
} // namespace

TEST_F(ScreenshotCommand, DrawsTheEditorWithoutADisplayWithTheLearnOutlineAsked)
{
    // The child inherits this process's environment, so removing the variable here removes it for
    // the tool too.
    unsetenv("DISPLAY");
    const ToolResult learning = run({"screenshot", path("learn.png"), "--program", "3", "--learn", "23"});
    ASSERT_EQ(learning.status, 0) << learning.err;
    EXPECT_NE(learning.out.find("program 3"), std::string::npos) << learning.out;
    const Png outlined = readPng(path("learn.png"));
    EXPECT_EQ(outlined.width, 610);
    EXPECT_EQ(outlined.height, 335);
    EXPECT_EQ(outlined.inputCorner, 0xffffffffu);

    // The same program without --learn: the white corner must come from the outline, not from the
    // skin beneath.
    const ToolResult plain = run({"screenshot", path("plain.png"), "--program", "3"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(readPng(path("plain.png")).inputCorner, 0xffffffffu);
}

TEST_F(ScreenshotCommand, DrawsTwiceTheSizeAtZoomTwoWhateverTheUsersChoice)
{
    unsetenv("DISPLAY");
    TemporaryDataHome config("XDG_CONFIG_HOME");
    std::filesystem::create_directories(config.root / "Velkaro");
    // The unnamed stream closes at the end of the statement, so the setting is on disk before the
    // tool starts.
    std::ofstream(config.root / "Velkaro" / "Ferrovox.conf") << "zoom=2\n";

    const ToolResult doubled = run({"screenshot", path("zoom2.png"), "--zoom", "2", "--learn", "23"});
    ASSERT_EQ(doubled.status, 0) << doubled.err;
    const Png large = readPng(path("zoom2.png"), 2);
    EXPECT_EQ(large.width, 1220);
    EXPECT_EQ(large.height, 670);
    EXPECT_EQ(large.inputCorner, 0xffffffffu) << "the learn outline at twice its place";

    // No --zoom here: had the saved zoom=2 counted, the width would be 1220.
    const ToolResult single = run({"screenshot", path("zoom1.png")});
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(readPng(path("zoom1.png")).width, 610)
        << "the user's saved zoom is the editor's, not the tool's";
}

TEST_F(ScreenshotCommand, RefusesABadLearnIndexOrMissingFileName)
{
    // An index out of range, a word for a number, two zooms that are refused, and no file name.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"screenshot", path("x.png"), "--learn", "26"},
          {"screenshot", path("x.png"), "--learn", "input"},
          {"screenshot", path("x.png"), "--zoom", "3"},
          {"screenshot", path("x.png"), "--zoom", "1.5"},
          {"screenshot"}})
    {
        const ToolResult result = run(args);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_FALSE(std::filesystem::exists(path("x.png")));
    }
    // Run without --plugin, so the help may not depend on one; position 0 means the output begins
    // with the usage line.
    const ToolResult help = run({"screenshot", "--help"}, false);
    EXPECT_EQ(help.out.find("Usage: ferrovox screenshot "), 0u);
}

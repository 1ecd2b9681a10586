/*
 * Checks the committed skin images from the outside in: header fields first, then what the decoded
 * pixels show, and last whether the generator still draws the same pixels. The image table,
 * expanded to two scales, drives both the header test and the generator comparison. The content
 * tests decode the 1 x files through the load helper and address frames stacked vertically in one
 * strip, so they assert the strip height before they index any pixel. Paths are relative to the
 * source tree, which lets the same list name committed files and freshly drawn ones.
 */
#include "zunSkinPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int rgb = 2;
constexpr int rgba = 6;
const std::filesystem::path sourceDir = FERROVOX_SOURCE_DIR;

// Sizes cover the whole strip, not one frame: 1815 rows are 33 frames of 55.
struct SkinFile
{
    int id;
    uint32_t width, height;
    int colourType;
};

// The image table of the editor: sizes at 1 x.
constexpr std::array<SkinFile, 17> skinTable{{
    {10000, 610, 335, rgb},
    {10001, 55, 1815, rgb},
    {10002, 55, 1815, rgb},
    {10003, 55, 1815, rgb},
    {10004, 55, 1815, rgb},
    {10005, 55, 1815, rgb},
    {10006, 55, 1815, rgb},
    {10007, 55, 1815, rgb},
    {10008, 55, 1815, rgb},
    {10009, 55, 1815, rgb},
    {10010, 55, 1815, rgb},
    {10011, 40, 102, rgb},
    {10012, 30, 60, rgb},
    {10013, 30, 60, rgb},
    {10014, 30, 60, rgb},
    {10015, 51, 264, rgba},
    {10016, 204, 256, rgb},
}};

struct ScaledFile
{
    std::string relativePath;
    uint32_t width, height;
    int colourType;
};

// Lists the table at 1 x and then at 2 x, with doubled sizes and the same colour type. For
// example, 10001 at scale 2 becomes resources/skin/2x/10001.png with 110 x 3630 pixels.
std::vector<ScaledFile> committedFiles()
{
    std::vector<ScaledFile> files;
    for (int scale : {1, 2})
        for (const SkinFile& file : skinTable)
            files.push_back({std::string(scale == 1 ? "resources/skin/" : "resources/skin/2x/") +
                                 std::to_string(file.id) + ".png",
                             file.width * scale, file.height * scale, file.colourType});
    return files;
}

// A failed decode is recorded with EXPECT because ASSERT cannot be used in a function that returns
// a value. The caller then gets a 0 x 0 image without pixels, so it must check a size before
// calling pixelAt.
zunPngPixels load(const std::filesystem::path& path)
{
    std::optional<zunPngPixels> pixels = zunReadPngPixels(path.string());
    EXPECT_TRUE(pixels.has_value()) << path << " cannot be decoded";
    return pixels.value_or(zunPngPixels{});
}

// Points to the four bytes R, G, B, A of one pixel; in an image 55 wide, (3, 2) starts at byte (2
// * 55 + 3) * 4 = 452. There is no bounds check, and the pointer is valid only as long as the
// image's buffer.
const uint8_t* pixelAt(const zunPngPixels& image, uint32_t x, uint32_t y)
{
    return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}
} // namespace

class ZunSkinFile : public ::testing::TestWithParam<ScaledFile>
{
};

TEST_P(ZunSkinFile, HasTheSizeAndColourTypeOfTheImageTable)
{
    const ScaledFile& expected = GetParam();
    const std::optional<zunPngHeader> header = zunReadPngHeader((sourceDir / expected.relativePath).string());
    // Must stop here on failure, since the lines below dereference the optional.
    ASSERT_TRUE(header.has_value()) << expected.relativePath << " is missing or not a PNG";
    EXPECT_EQ(header->width, expected.width);
    EXPECT_EQ(header->height, expected.height);
    EXPECT_EQ(header->bitDepth, 8);
    EXPECT_EQ(header->colourType, expected.colourType);
}

// GoogleTest wants unique names made of letters, digits and underscores.
// resources/skin/2x/10001.png turns into skin_2x_10001_png; the 2x part keeps the two scales of
// one image apart.
INSTANTIATE_TEST_SUITE_P(CommittedSkin, ZunSkinFile, ::testing::ValuesIn(committedFiles()),
                         [](const ::testing::TestParamInfo<ScaledFile>& info)
                         {
                             std::string name =
                                 info.param.relativePath.substr(std::string("resources/").size());
                             // The cast matters because isalnum is undefined for negative char
                             // values other than EOF.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A control image is opaque and sits on the background, so every frame must start from the background
// under the control: its corners, away from the drawn control, match the background pixel for pixel.
TEST(ZunSkinFile, ControlFramesBlendIntoTheBackgroundAtTheirPlace)
{
    // x and y are the control's top left corner in the background image; height is that of a
    // single frame, so height times frames must give the strip height.
    struct Place
    {
        int id;
        uint32_t x, y, width, height, frames;
    };
    constexpr std::array<Place, 14> places{{
        {10001, 25, 106, 55, 55, 33},
        {10002, 25, 189, 55, 55, 33},
        {10003, 97, 57, 55, 55, 33},
        {10004, 97, 144, 55, 55, 33},
        {10005, 97, 235, 55, 55, 33},
        {10006, 451, 57, 55, 55, 33},
        {10007, 451, 144, 55, 55, 33},
        {10008, 451, 235, 55, 55, 33},
        {10009, 523, 106, 55, 55, 33},
        {10010, 523, 189, 55, 55, 33},
        {10011, 34, 273, 40, 51, 2},
        {10012, 161, 65, 30, 30, 2},
        {10013, 161, 152, 30, 30, 2},
        {10014, 161, 243, 30, 30, 2},
    }};
    const zunPngPixels background = load(sourceDir / "resources/skin/10000.png");
    ASSERT_EQ(background.width, 610u);
    for (const Place& place : places)
    {
        const zunPngPixels strip = load(sourceDir / ("resources/skin/" + std::to_string(place.id) + ".png"));
        // Keeps the row index below inside the strip: the last frame of a knob ends at row 32 * 55
        // + 54 = 1814 of 1815.
        ASSERT_EQ(strip.height, place.height * place.frames) << place.id;
        for (uint32_t frame = 0; frame < place.frames; ++frame)
            for (uint32_t cornerX : {0u, place.width - 1})
                for (uint32_t cornerY : {0u, place.height - 1})
                {
                    // The strip row moves on with the frame while the background position stays
                    // put. For 10001, frame 2, corner (54, 54), strip row 164 is compared with
                    // background pixel (79, 160).
                    const uint8_t* inStrip = pixelAt(strip, cornerX, frame * place.height + cornerY);
                    const uint8_t* inWindow = pixelAt(background, place.x + cornerX, place.y + cornerY);
                    // Three bytes only: colour has to match, alpha is not compared.
                    EXPECT_TRUE(std::equal(inStrip, inStrip + 3, inWindow))
                        << place.id << " frame " << frame << " corner " << cornerX << "," << cornerY;
                }
    }
}

// Frame k shows the knob at value k / 32: the red pointer turns clockwise through 270 degrees, from
// 135 (lower left) through 270 (straight up) to 45 (lower right), with y pointing down.
TEST(ZunSkinFile, KnobStripPointerSweepsFromLowerLeftToLowerRight)
{
    constexpr double pi = 3.14159265358979323846;
    for (int id = 10001; id <= 10010; ++id)
    {
        const zunPngPixels strip = load(sourceDir / ("resources/skin/" + std::to_string(id) + ".png"));
        ASSERT_EQ(strip.height, 55u * 33u) << id;
        for (uint32_t frame = 0; frame < 33; ++frame)
        {
            // Direction of the pointer: the mean offset of the strongly red pixels from the centre.
            double sumX = 0, sumY = 0;
            int count = 0;
            for (uint32_t y = 0; y < 55; ++y)
                for (uint32_t x = 0; x < 55; ++x)
                {
                    const uint8_t* p = pixelAt(strip, x, frame * 55 + y);
                    // The thresholds pick out the pointer by colour alone, so other strongly red
                    // pixels in the frame would pull the measured angle.
                    if (p[0] > 180 && p[1] < 100 && p[2] < 100)
                    {
                        // Offsets run from the frame centre at 27.5 to the pixel centre, so pixel
                        // 27 counts as 0. The sums are not divided by the count because atan2
                        // depends only on their ratio.
                        sumX += x + 0.5 - 27.5;
                        sumY += y + 0.5 - 27.5;
                        ++count;
                    }
                }
            // Without red pixels both sums would be 0 and atan2 would yield an angle that means
            // nothing.
            ASSERT_GT(count, 5) << id << " frame " << frame << " has no red pointer";
            // Runs past 360 on purpose, so that it grows steadily: frame 0 gives 135, frame 16
            // gives 270 and frame 32 gives 405, which is 45 plus a full turn.
            const double expected = 135.0 + 270.0 * frame / 32.0;
            double degrees = std::atan2(sumY, sumX) * 180.0 / pi;
            // atan2 answers within -180 to 180, so the angle is shifted by whole turns to the one
            // nearest the expected value. At frame 16 a measured -90 becomes 270; at frame 32 a
            // measured 45 becomes 405.
            degrees += 360.0 * std::round((expected - degrees) / 360.0);
            EXPECT_NEAR(degrees, expected, 6.0) << id << " frame " << frame;
        }
    }
}

// Frame 0 of a band lamp is dark, frame 1 lit; the mode switch lights its upper lamp ("MULTI") in
// frame 0 and its lower one ("SERIES") in frame 1.
TEST(ZunSkinFile, LampFramesAreDarkThenLit)
{
    // Scans the half-open rectangle from (x0, y0) up to but excluding (x1, y1), looking at the red
    // channel alone.
    const auto brightestRed =
        [](const zunPngPixels& image, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
    {
        int brightest = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x)
                brightest = std::max(brightest, int{pixelAt(image, x, y)[0]});
        return brightest;
    };
    for (int id : {10012, 10013, 10014})
    {
        const zunPngPixels lamp = load(sourceDir / ("resources/skin/" + std::to_string(id) + ".png"));
        ASSERT_EQ(lamp.height, 60u);
        EXPECT_LT(brightestRed(lamp, 8, 8, 22, 22), 130) << id << " frame 0 is not dark";
        // The same 14 x 14 square as for frame 0, moved down by the 30 rows of one frame.
        EXPECT_GT(brightestRed(lamp, 8, 38, 22, 52), 230) << id << " frame 1 is not lit";
    }
    const zunPngPixels mode = load(sourceDir / "resources/skin/10011.png");
    ASSERT_EQ(mode.height, 102u);
    // The lamps sit at the left of each half of a 51-pixel frame.
    const auto lampRed = [&](uint32_t frame, bool lower)
    {
        // Gives rows 3 to 24 and 26 to 47 in frame 0, and 54 to 75 and 77 to 98 in frame 1, so the
        // two lamp areas never overlap.
        const uint32_t top = frame * 51 + (lower ? 26 : 3);
        return brightestRed(mode, 3, top, 12, top + 22);
    };
    EXPECT_GT(lampRed(0, false), 200);
    EXPECT_LT(lampRed(0, true), 130);
    EXPECT_LT(lampRed(1, false), 130);
    EXPECT_GT(lampRed(1, true), 200);
}

// Frame k lights position k = row + 4 x column; around and between the 25 x 8 cells the image is clear.
TEST(ZunSkinFile, SelectorFrameLightsItsOwnCellAndIsClearOutsideTheCells)
{
    const zunPngPixels selector = load(sourceDir / "resources/skin/10015.png");
    ASSERT_EQ(selector.height, 264u);
    // Positions count down the first column and then the second: position 5 is column 1, row 1, so
    // its cell starts at x 25 and 8 rows below the top of the frame.
    const auto redness = [&](uint32_t frame, int position)
    {
        // Strongest red-over-green excess inside the cell.
        const uint32_t left = (position / 4) * 25, top = frame * 33 + (position % 4) * 8;
        int strongest = 0;
        for (uint32_t y = top; y < top + 8; ++y)
            for (uint32_t x = left; x < left + 25; ++x)
            {
                const uint8_t* p = pixelAt(selector, x, y);
                // Weighting by alpha makes a fully clear pixel count as 0 whatever colour it
                // stores. Red 200 over green 40 at alpha 128 gives 160 * 128 / 255 = 80.
                strongest = std::max(strongest, (int{p[0]} - int{p[1]}) * p[3] / 255);
            }
        return strongest;
    };
    for (uint32_t frame = 0; frame < 8; ++frame)
    {
        for (int position = 0; position < 8; ++position)
        {
            // The limits of 120 and 40 leave a gap, so a half-lit cell fails whichever position it
            // is in.
            if (position == static_cast<int>(frame))
                EXPECT_GT(redness(frame, position), 120) << "frame " << frame << " does not light its cell";
            else
                EXPECT_LT(redness(frame, position), 40)
                    << "frame " << frame << " lights position " << position;
        }
        // Two columns of 25 and four rows of 8 fill 50 x 32 pixels of a 51 x 33 frame; column 50
        // and row 32 are what remains.
        for (uint32_t y = frame * 33; y < frame * 33 + 33; ++y)
            EXPECT_EQ(pixelAt(selector, 50, y)[3], 0) << "column 50, row " << y;
        for (uint32_t x = 0; x < 51; ++x)
            EXPECT_EQ(pixelAt(selector, x, frame * 33 + 32)[3], 0)
                << "row " << frame * 33 + 32 << ", x " << x;
    }
}

// The committed images are generated: drawing them again gives exactly the same pixels.
TEST(ZunSkinGenerator, CommittedImagesAreWhatTheGeneratorDraws)
{
#ifndef FERROVOX_SKIN_GENERATOR
    GTEST_SKIP() << "the skin generator is not built here (a cross build, or no Cairo or FreeType)";
#else
    constexpr int tolerance = 0;
    const std::filesystem::path output = FERROVOX_SKIN_CHECK_DIR;
    // Clears the results of an earlier run, so an image the generator no longer writes cannot pass
    // on an old copy.
    std::filesystem::remove_all(output);
    const std::string command = std::string("\"") + FERROVOX_SKIN_GENERATOR + "\" \"" + sourceDir.string() +
                                "\" \"" + output.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<std::string> paths;
    for (const ScaledFile& file : committedFiles())
        paths.push_back(file.relativePath);
    // Not in the image table, but drawn by the generator as well, so it is compared too.
    paths.push_back("docs/skin.png");
    for (const std::string& path : paths)
    {
        const zunPngPixels committed = load(sourceDir / path);
        const zunPngPixels drawn = load(output / path);
        const std::optional<int> difference = zunLargestChannelDifference(committed, drawn);
        // An empty result means different sizes and must fail before the value is read. Two
        // undecodable files would compare as equal, but load has already recorded a failure for
        // them.
        EXPECT_TRUE(difference.has_value() && *difference <= tolerance)
            << path << " is not what resources/generator draws"
            << (difference ? " (largest channel difference " + std::to_string(*difference) + ")"
                           : std::string(" (size differs)"))
            << ". Regenerate with `cmake --build build/release --target regenerate-skin` and commit the "
               "images.";
    }
    // After a failure the drawn images stay on disk, where they can be compared with the committed
    // ones.
    if (!HasFailure()) std::filesystem::remove_all(output);
#endif
}

// Byte 6 is the blue channel of the second pixel: 60 to 62 gives 2, and 60 to 57 gives 3, so the
// sign must not matter. The last case has the same bytes as 1 x 2 instead of 2 x 1 and must still
// count as another size.
TEST(ZunSkinPixels, LargestChannelDifferenceFindsOneChangedChannel)
{
    zunPngPixels a{2, 1, {10, 20, 30, 255, 40, 50, 60, 255}};
    zunPngPixels b = a;
    EXPECT_EQ(zunLargestChannelDifference(a, b), 0);
    b.rgba[6] = 62;
    EXPECT_EQ(zunLargestChannelDifference(a, b), 2);
    b.rgba[6] = 57;
    EXPECT_EQ(zunLargestChannelDifference(a, b), 3);
    EXPECT_FALSE(zunLargestChannelDifference(a, zunPngPixels{1, 2, a.rgba}).has_value());
}

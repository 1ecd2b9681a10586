/*
 * Runs the demo command once and checks its printed summaries, the folder it fills and the length
 * of the sound it writes.
 */
#include "tests/cli/ToolRunner.h"

using DemoCommand = ToolTest;

TEST_F(DemoCommand, RendersTheBuiltInSignalThroughFiveProgramsIntoTheFolder)
{
    const ToolResult result = run({"demo", path("demo")});
    ASSERT_EQ(result.status, 0) << result.err;
    std::size_t summaries = 0;
    // Stepping one past each hit keeps find from returning the same position forever.
    for (std::size_t at = 0; (at = result.out.find("\n  time ", at)) != std::string::npos; ++at)
        ++summaries;
    EXPECT_EQ(summaries, 5u) << result.out;

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "demo"))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; once sorted, names that start with digits come before
    // input.wav.
    std::sort(names.begin(), names.end());
    // Five programs with a .wav and a .png each, plus input.wav, make 11.
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[0], "21-triple-fuzz.png");
    EXPECT_EQ(names.back(), "input.wav");

    const AudioBuffer input = readSound(path("demo/input.wav"));
    EXPECT_EQ(input.sampleRateHz, 48000.0);
    EXPECT_EQ(input.numChannels(), 2u);
    const AudioBuffer output = readSound(path("demo/21-triple-fuzz.wav"));
    EXPECT_EQ(output.numFrames(), input.numFrames() + 24000); // half a second of tail
}

/*
 * Checks the curves command as a user runs it, then the measurement behind it by direct calls. The
 * first two tests start the tool in the fixture's folder and judge exit status, error text and the
 * files left there. The last one has the plug-in measured engine by engine and looks at the
 * numbers.
 */
#include "host/cli/EngineCurves.h"
#include "tests/cli/ToolRunner.h"

using CurvesCommand = ToolTest;

TEST_F(CurvesCommand, DrawsOneEngineOrAllIntoAPng)
{
    const ToolResult one = run({"curves", path("fuzz.png"), "--engine", "fuzz"});
    ASSERT_EQ(one.status, 0) << one.err;
    const ToolResult all = run({"curves", path("all.png")});
    ASSERT_EQ(all.status, 0) << all.err;
    // The first eight bytes of a PNG are a fixed signature, so this proves the file type without
    // decoding the picture.
    for (const char* name : {"fuzz.png", "all.png"})
        EXPECT_EQ(readText(path(name)).substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    EXPECT_GT(readText(path("all.png")).size(), 4 * readText(path("fuzz.png")).size());
    EXPECT_EQ(files(), (std::vector<std::string>{"all.png", "fuzz.png"}));
}

TEST_F(CurvesCommand, RefusesAnotherFileTypeAndAnUnknownEngine)
{
    const ToolResult wav = run({"curves", path("out.wav")});
    EXPECT_EQ(wav.status, 2);
    EXPECT_EQ(wav.err, "ferrovox: curves output '" + path("out.wav") +
                           "' must be a .png file (see 'ferrovox curves --help')\n");
    const ToolResult engine = run({"curves", path("out.png"), "--engine", "Fizz"});
    EXPECT_EQ(engine.status, 2);
    EXPECT_EQ(engine.err,
              "ferrovox: --engine 'Fizz': expected Thru, Fuzz, Saturate, Distort, Clip, Warp, Degrade or "
              "RingMod (see 'ferrovox curves --help')\n");
    EXPECT_TRUE(files().empty());
}

TEST(EngineCurves, ThruIsTheIdentityAndOfTheSmoothEnginesOnlyTheRingModulatorMovesInTime)
{
    for (int type = 0; type < 8; ++type)
    {
        EngineCurveSet set;
        std::string error;
        ASSERT_TRUE(EngineCurves::measure(FERROVOX_PLUGIN_PATH, type, set, error)) << error;
        ASSERT_EQ(set.curves.size(), type == 0 ? 1u : 3u);
        // Widest gap between high and low at one input level, taken over all curves of this
        // engine, so one moving curve is enough to raise it.
        double spread = 0.0;
        for (const EngineCurve& curve : set.curves)
            for (std::size_t i = 0; i < curve.input.size(); ++i)
            {
                spread = std::max(spread, curve.high[i] - curve.low[i]);
                if (type == 0 && std::fabs(curve.input[i]) < 0.95) // the output limit sits just below 1
                {
                    EXPECT_NEAR(curve.low[i], curve.input[i], 1e-3) << i;
                }
            }
        constexpr int kDegrade = 6, kRingMod = 7;
        if (type == kDegrade)
            continue; // a level on a quantiser threshold flips between steps with the crossovers' last ripple
        // Comparing two booleans tests both directions: engine 7 must exceed 1e-3, and engines 0
        // to 5 must stay at or below it.
        EXPECT_EQ(spread > 1e-3, type == kRingMod) << type << ": " << spread;
    }
}

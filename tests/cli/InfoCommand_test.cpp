/*
 * Runs the info command and searches its report for fragments, so column text and spacing are part
 * of what is tested. The first test looks at the default state, the second at a program and a
 * parameter value chosen on the command line.
 */
#include "tests/cli/ToolRunner.h"

using InfoCommand = ToolTest;

TEST_F(InfoCommand, ShowsIdentityParametersAndProgramsAsTheHostSeesThem)
{
    const ToolResult result = run({"info"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string& out = result.out;
    EXPECT_EQ(out.find("Ferrovox by Velkaro, Inc. (product \"Ferrovox\", vendor version 1000)\n"), 0u) << out;
    EXPECT_NE(out.find("unique ID    'KQfv', effect version 1, VST version 2400"), std::string::npos) << out;
    EXPECT_NE(out.find("2 inputs, 2 outputs"), std::string::npos) << out;
    EXPECT_NE(out.find("26 parameters, 64 programs, saved as parameter lists (no chunks)"),
              std::string::npos);
    for (const char* row :
         {"    0  Hi XOver  Hi X-over Freq    ", "    6  MidActiv  Mid Band Active   1.0000  On",
          "   21  FiltFreq  Filter Frequency  ", "   25  Compress  Compressor        "})
        EXPECT_NE(out.find(row), std::string::npos) << row << "\n" << out;
    // Names appear as stored: 'Series - Electric Compa' is cut at 23 characters and 'Knocker '
    // keeps its trailing space.
    for (const char* program :
         {" 0  \"Multi Init\"", "28  \"Series - Electric Compa\"", "63  \"Tiny 5\"", " 8  \"Knocker \""})
        EXPECT_NE(out.find(program), std::string::npos) << program << "\n" << out;
}

TEST_F(InfoCommand, ProgramAndSetChooseTheStateShown)
{
    // The program is matched without regard to case, and the setting is applied on top of it:
    // parameter 23, Input, shows 0.6000.
    const ToolResult result = run({"info", "--program", "synth 1", "--set", "23=n:0.6"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Parameters of program 40 \"Synth 1\":"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("   23  Input     Input Level       0.6000"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Programs (current: 40):"), std::string::npos) << result.out;
}

/*
 * Starts the built tool as a separate process and checks what it prints for help requests and for
 * a missing or unknown command. The runs pass false to `run`, so no --plugin option is added and
 * the answers may not depend on one.
 */
#include "tests/cli/ToolRunner.h"

using HelpText = ToolTest;

TEST_F(HelpText, EveryCommandHasHelpThatStartsWithItsUsage)
{
    for (const char* command : {"render", "plot", "demo", "info", "export-program", "export-bank"})
    {
        const ToolResult result = run({command, "--help"}, false);
        EXPECT_EQ(result.status, 0) << command;
        // Position 0 means nothing may be printed ahead of the usage line. The space after the
        // name stops a longer command from matching.
        EXPECT_EQ(result.out.find(std::string("Usage: ferrovox ") + command + " "), 0u) << result.out;
        EXPECT_NE(result.out.find("--plugin PATH"), std::string::npos) << command;
        EXPECT_EQ(result.err, "");
    }
    const ToolResult tool = run({"--help"}, false);
    EXPECT_EQ(tool.status, 0);
    EXPECT_EQ(tool.out.find("Usage: ferrovox COMMAND"), 0u);
    EXPECT_NE(tool.out.find("FERROVOX_PLUGIN"), std::string::npos);
}

TEST_F(HelpText, NoOrAnUnknownCommandIsAUsageError)
{
    // With an empty list the tool gets only its own path in argv.
    const ToolResult none = run({}, false);
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "ferrovox: no command given (see 'ferrovox --help')\n");
    const ToolResult unknown = run({"mix"}, false);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "ferrovox: unknown command 'mix' (see 'ferrovox --help')\n");
}

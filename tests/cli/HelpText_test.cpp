/*
 * Pins down what the tool and the probe print when asked for help or called wrongly, and that an
 * installed copy starts. Help goes to standard output with status 0, a usage error to standard
 * error with status 2. The last test installs the build below the fixture's folder and runs the
 * tool from there.
 */
#include "tests/cli/ToolRunner.h"

using HelpText = ToolTest;

TEST_F(HelpText, EveryCommandHasHelpThatStartsWithItsUsage)
{
    for (const char* command :
         {"render", "plot", "demo", "info", "export-program", "export-bank", "curves", "screenshot"})
    {
        const ToolResult result = run({command, "--help"}, false);
        EXPECT_EQ(result.status, 0) << command;
        // Position 0 means that the text begins with the usage line; finding it further down would
        // fail.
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
    const ToolResult none = run({}, false);
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "ferrovox: no command given (see 'ferrovox --help')\n");
    const ToolResult unknown = run({"mix"}, false);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "ferrovox: unknown command 'mix' (see 'ferrovox --help')\n");
}

TEST_F(HelpText, AMisspeltCommandGetsTheNearestOne)
{
    // The typed words drop a letter (rendr, inf) or swap two neighbours (plto, export-bnak).
    for (const auto& [typed, meant] : {std::pair{"rendr", "render"}, std::pair{"plto", "plot"},
                                       std::pair{"export-bnak", "export-bank"}, std::pair{"inf", "info"}})
    {
        const ToolResult result = run({typed}, false);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, std::string("ferrovox: unknown command '") + typed + "'; did you mean '" +
                                  meant + "'? (see 'ferrovox --help')\n");
    }
}

TEST_F(HelpText, TheProbePrintsItsUsageForHelp)
{
    const ToolResult help = spawn({FERROVOX_PROBE_PATH, "--help"}, 0, 0);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.find("Usage: ferrovox-probe [PLUGIN.so]\n"), 0u) << help.out;
    const ToolResult option = spawn({FERROVOX_PROBE_PATH, "--verbose"}, 0, 0);
    EXPECT_EQ(option.status, 2);
    EXPECT_EQ(option.err, "ferrovox-probe: unknown option '--verbose' (see 'ferrovox-probe --help')\n");
}

TEST_F(HelpText, InstallPutsTheToolIntoTheBinFolderOfThePrefix)
{
    // DESTDIR is put in front of the install paths, so /opt/fv ends up as staging/opt/fv instead
    // of in the real system folder.
    const std::string staging = path("staging");
    const ToolResult install =
        runShell("DESTDIR='" + staging +
                 "' '" CMAKE_COMMAND_PATH "' --install '" FERROVOX_BUILD_DIR "' --prefix /opt/fv >/dev/null");
    // The command discards standard output but keeps standard error, so a failed install still
    // shows its reason here.
    ASSERT_EQ(install.status, 0) << install.err;
    const std::string tool = staging + "/opt/fv/bin/ferrovox";
    ASSERT_TRUE(std::filesystem::exists(tool)) << install.out;
    // The plug-in goes to a folder fixed at build time, which is why this path is built without
    // /opt/fv.
    EXPECT_TRUE(std::filesystem::exists(staging + FERROVOX_VST_INSTALL_DIR "/Ferrovox.so"));
    const ToolResult version = spawn({tool, "--version"}, 0, 0);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.find("ferrovox "), 0u);
}

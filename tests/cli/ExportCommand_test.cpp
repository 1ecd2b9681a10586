/*
 * Checks that the .fxb and .fxp files written by the tool agree with what a host reads from the
 * plug-in. A test runs the tool, parses the file it wrote with the fx reader and compares the
 * result with a fresh plug-in instance. Banks are brought into one common form, FxBank, so that
 * file contents, live instances and made-up data go through the same comparison.
 */
#include "host/HostedPlugin.h"
#include "host/fxFiles.h"
#include "tests/cli/ToolRunner.h"

namespace
{
// The fx reader and writer take this as the plug-in's identity: ID, effect version 1, 26
// parameters, 64 programs.
const FxPluginIdentity kIdentity = {fxFourCharCode("KQfv"), 1, 26, 64};

std::vector<uint8_t> readBytes(const std::string& file)
{
    const std::string text = ToolTest::readText(file);
    return {text.begin(), text.end()};
}

void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the tool opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every program of a fresh instance as a host reads it: stored name, and the values once selected.
FxBank programsOf(HostedPlugin& host)
{
    FxBank bank;
    for (int p = 0; p < host.numPrograms(); ++p)
    {
        // Parameters are read from the current program, so the selection must come first; the
        // instance is left on its last program.
        host.setProgram(p);
        FxProgram program{host.getProgramNameIndexed(p).value_or("?"), {}};
        for (int i = 0; i < host.numParams(); ++i)
            program.values.push_back(host.getParameter(i));
        bank.programs.push_back(program);
    }
    return bank;
}

void expectSamePrograms(const FxBank& actual, const FxBank& expected)
{
    // On a mismatch this ends only the helper, which keeps the indexing below in range; the
    // calling test goes on.
    ASSERT_EQ(actual.programs.size(), expected.programs.size());
    for (std::size_t p = 0; p < actual.programs.size(); ++p)
    {
        EXPECT_EQ(actual.programs[p].name, expected.programs[p].name) << p;
        EXPECT_EQ(actual.programs[p].values, expected.programs[p].values) << p;
    }
}

// A bank unlike the factory one: its own names (up to the 23 characters a host name buffer returns) and
// values.
FxBank customBank()
{
    FxBank bank;
    for (int p = 0; p < 64; ++p)
    {
        // Odd programs get a name ending in a space, so a step that trims names would fail the
        // comparison.
        FxProgram program{"Custom " + std::to_string(p) + (p % 2 ? " trailing " : " x"), {}};
        if (p == 63) program.name = "Twenty-three characters"; // 24 characters: the host reads back 23
        // Values stay within 0 to 1 and differ between programs: program 0 starts at 0.00, program
        // 1 at 0.26, and program 3 wraps back to 0.00 at parameter 23 because 3 * 26 + 23 is 101.
        for (int i = 0; i < 26; ++i)
            program.values.push_back(static_cast<float>((p * 26 + i) % 101) / 100.0f);
        bank.programs.push_back(program);
    }
    return bank;
}
} // namespace

using ExportCommand = ToolTest;

TEST_F(ExportCommand, FactoryBankHoldsEveryProgramAsTheHostSeesIt)
{
    const ToolResult result = run({"export-bank", path("factory.fxb")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Wrote 64 programs to " + path("factory.fxb") + "\n");
    const auto bank = fxReadBank(readBytes(path("factory.fxb")), kIdentity);
    ASSERT_TRUE(bank.ok()) << bank.error;
    HostedPlugin fresh(FERROVOX_PLUGIN_PATH);
    fresh.open();
    expectSamePrograms(bank.value, programsOf(fresh));
}

TEST_F(ExportCommand, AnExportedBankLoadedIntoAFreshInstanceReproducesEveryProgram)
{
    writeBytes(path("custom.fxb"), fxWriteBank(kIdentity, customBank()));
    const ToolResult result = run({"export-bank", path("again.fxb"), "--fxb", path("custom.fxb")});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto exported = fxReadBank(readBytes(path("again.fxb")), kIdentity);
    ASSERT_TRUE(exported.ok()) << exported.error;

    // Load the exported bank into a fresh instance the way a host does, then read it back.
    HostedPlugin fresh(FERROVOX_PLUGIN_PATH);
    fresh.open();
    for (std::size_t p = 0; p < 64; ++p)
    {
        // Name and values go to the selected program, so each pass starts with the selection.
        fresh.setProgram(static_cast<int32_t>(p));
        fresh.setProgramName(exported.value.programs[p].name);
        for (int i = 0; i < 26; ++i)
            fresh.setParameter(i, exported.value.programs[p].values[static_cast<std::size_t>(i)]);
    }
    FxBank expected = customBank();
    expected.programs[63].name = "Twenty-three characte"
                                 "rs";
    expected.programs[63].name.resize(23);
    // The first check covers what the plug-in keeps after loading, the second what the file itself
    // holds.
    expectSamePrograms(programsOf(fresh), expected);
    expectSamePrograms(exported.value, expected);
}

TEST_F(ExportCommand, ProgramFileHoldsTheChosenProgramAndLoadsBackWithFxp)
{
    const ToolResult result = run({"export-program", "Synth 1", path("synth.fxp"), "--set", "Output=n:0.25"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Wrote program 40 \"Synth 1\" to " + path("synth.fxp") + "\n");
    const auto program = fxReadProgram(readBytes(path("synth.fxp")), kIdentity);
    ASSERT_TRUE(program.ok()) << program.error;

    HostedPlugin fresh(FERROVOX_PLUGIN_PATH);
    fresh.open();
    fresh.setProgram(40);
    EXPECT_EQ(program.value.name, "Synth 1");
    // Only parameter 24, Output, was set; the other 25 must still be those of program 40.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(program.value.values[static_cast<std::size_t>(i)], i == 24 ? 0.25f : fresh.getParameter(i))
            << i;

    // Loaded into program 3 of another run, the file brings its name and values along.
    const ToolResult info = run({"info", "--program", "3", "--fxp", path("synth.fxp")});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Parameters of program 3 \"Synth 1\":"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("   24  Output    Output Level      0.2500"), std::string::npos) << info.out;
}

TEST_F(ExportCommand, ErrorsLeaveNoFileBehind)
{
    // Status 2 goes with a command line of the wrong shape, here the missing file name; status 1
    // with a value or path that cannot be used.
    const struct
    {
        std::vector<std::string> args;
        std::string message;
        int status;
    } cases[] = {
        {{"export-program", "99", path("x.fxp")},
         "ferrovox: unknown program '99': numbers run from 0 to 63\n",
         1},
        {{"export-program", "3"},
         "ferrovox: export-program needs a program and a file name (see 'ferrovox export-program --help')\n",
         2},
        {{"export-bank", path("x.fxb"), "--set", "Mode=x"},
         "ferrovox: --set 'Mode=x': cannot read 'x' as a value of Mode; it takes Multi or Series, or the "
         "normalised value as n:0.5 or 50%\n",
         1},
        {{"export-bank", path("missing/x.fxb")},
         "ferrovox: cannot write '" + path("missing/x.fxb") + "': No such file or directory\n",
         1},
    };
    for (const auto& c : cases)
    {
        const ToolResult result = run(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[1];
        EXPECT_EQ(result.err, c.message);
        EXPECT_TRUE(files().empty());
    }
}

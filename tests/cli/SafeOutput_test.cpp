// No command destroys what it reads: every invocation that would write over one of its inputs, or an
// output of the wrong kind, is refused before anything is written.

#include "tests/cli/ToolRunner.h"

#include <map>

namespace
{
// One row of the table below: a command line with the exact error and exit status it must produce.
// The fixture builds the files the row refers to, and the test body fills in the folder, runs the
// tool and compares the folder before and after.
struct DestructiveCase
{
    // Becomes the test's name, so it must be unique in the table and made of characters GoogleTest
    // accepts in names.
    const char* what;
    std::vector<std::string> args; // $DIR is the test folder
    // $DIR is replaced here as well, since the messages quote paths as they were typed.
    const char* message;           // the line after "ferrovox: "
    // 2 marks a command line refused as wrong and brings a help hint with it; 1 marks a valid
    // command that could not be carried out, such as an existing file kept by --no-clobber.
    int status;
};

// Every file under the folder, as bytes, by name (the runner's own capture files aside).
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir)
{
    // A map sorts by name, so two snapshots compare equal whatever order the directory iterator
    // returns.
    std::map<std::string, std::string> contents;
    // The regular-file test follows symbolic links, so link.wav and hard.wav are both recorded
    // with the bytes of take.wav.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            contents[std::filesystem::relative(entry.path(), dir).string()] =
                ToolTest::readText(entry.path().string());
    return contents;
}
} // namespace

class DestructiveInvocations : public ToolTest, public ::testing::WithParamInterface<DestructiveCase>
{
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        writeSignal("take.wav", testSignal(44100.0, 2, 0.1), SoundFile::Bits::pcm16);
        writeSignal("song.wav", testSignal(44100.0, 1, 0.1));
        // Two kinds of alias for take.wav. Resolving the path unmasks the symbolic link, but a
        // hard link is an equally real name, so that case can be caught only by comparing the
        // identity of the files.
        std::filesystem::create_symlink(path("take.wav"), path("link.wav"));
        std::filesystem::create_hard_link(path("take.wav"), path("hard.wav"));
        // Has to exist for paths such as $DIR/sub/../take.wav to resolve.
        std::filesystem::create_directory(path("sub"));
        // The tool makes its own bank, which later cases load and try to overwrite. A fatal
        // failure here keeps the test body from running.
        ASSERT_EQ(run({"export-bank", path("bank.fxb")}).status, 0);
    }
};

TEST_P(DestructiveInvocations, FailWithoutTouchingAnyFile)
{
    const DestructiveCase& c = GetParam();
    std::vector<std::string> args;
    // The table is built before any test folder exists, so the placeholder is filled in here.
    for (const std::string& arg : c.args)
        args.push_back(replaceDir(arg, dir.string()));
    // Taken after SetUp, so the comparison covers just what the tested command does.
    const auto before = snapshot(dir);
    const ToolResult result = run(args);
    EXPECT_EQ(result.status, c.status) << result.err;
    // args[0] is the subcommand: a refused plot ends with " (see 'ferrovox plot --help')".
    const std::string help = c.status == 2 ? " (see 'ferrovox " + c.args[0] + " --help')" : "";
    EXPECT_EQ(result.err, "ferrovox: " + replaceDir(c.message, dir.string()) + help + "\n");
    // Comparing the maps whole catches changed bytes as well as files added or removed.
    EXPECT_EQ(snapshot(dir), before) << "a file was written, changed or left behind";
}

// Several rows are shaped to get past one check and reach another. PlotAndRenderOneFile and
// RenderOverTheProgramFile pass --type wav, so an output named .png or .fxb is acceptable as audio
// and the clash of paths has to be what stops them. Files given to --fxb count as inputs too.
// BadPlotPathWritesNoAudioEither needs the plot path tried before any audio is left on disk, as
// its out.wav must not appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestructiveInvocations,
    ::testing::Values(
        DestructiveCase{"PlotOntoItsInput",
                        {"plot", "$DIR/take.wav", "$DIR/take.wav"},
                        "plot output '$DIR/take.wav' must be a .png file",
                        2},
        DestructiveCase{"RenderPlotOntoTheInput",
                        {"render", "$DIR/take.wav", "$DIR/out.wav", "--plot", "$DIR/take.wav"},
                        "--plot '$DIR/take.wav' must be a .png file",
                        2},
        DestructiveCase{"RenderPlotOntoTheRender",
                        {"render", "$DIR/take.wav", "$DIR/out.wav", "--plot", "$DIR/out.wav"},
                        "--plot '$DIR/out.wav' must be a .png file",
                        2},
        DestructiveCase{
            "PlotAndRenderOneFile",
            {"render", "$DIR/take.wav", "$DIR/out.png", "--type", "wav", "--plot", "$DIR/sub/../out.png"},
            "--plot '$DIR/sub/../out.png' is also the output '$DIR/out.png'",
            2},
        DestructiveCase{"BankOverAWav",
                        {"export-bank", "$DIR/song.wav"},
                        "export-bank '$DIR/song.wav' must be a .fxb file",
                        2},
        DestructiveCase{"ProgramOverAWav",
                        {"export-program", "3", "$DIR/song.wav"},
                        "export-program '$DIR/song.wav' must be a .fxp file",
                        2},
        DestructiveCase{"ScreenshotOverAWav",
                        {"screenshot", "$DIR/song.wav"},
                        "screenshot output '$DIR/song.wav' must be a .png file",
                        2},
        DestructiveCase{"CurvesOverAWav",
                        {"curves", "$DIR/song.wav"},
                        "curves output '$DIR/song.wav' must be a .png file",
                        2},
        DestructiveCase{"RenderOntoItself",
                        {"render", "$DIR/take.wav", "$DIR/take.wav"},
                        "output '$DIR/take.wav' would overwrite the input '$DIR/take.wav'",
                        2},
        DestructiveCase{"RenderOntoItselfByAnotherPath",
                        {"render", "$DIR/take.wav", "$DIR/sub/../take.wav"},
                        "output '$DIR/sub/../take.wav' would overwrite the input '$DIR/take.wav'",
                        2},
        DestructiveCase{"RenderOntoASymbolicLink",
                        {"render", "$DIR/take.wav", "$DIR/link.wav"},
                        "output '$DIR/link.wav' would overwrite the input '$DIR/take.wav'",
                        2},
        DestructiveCase{"RenderOntoAHardLink",
                        {"render", "$DIR/hard.wav", "$DIR/take.wav"},
                        "output '$DIR/take.wav' would overwrite the input '$DIR/hard.wav'",
                        2},
        DestructiveCase{
            "RenderOverTheProgramFile",
            {"render", "$DIR/take.wav", "$DIR/bank.fxb", "--type", "wav", "--fxb", "$DIR/bank.fxb"},
            "output '$DIR/bank.fxb' would overwrite the input '$DIR/bank.fxb'",
            2},
        DestructiveCase{"BatchIntoTheInputFolder",
                        {"render", "$DIR/song.wav", "$DIR/take.wav", "-o", "$DIR"},
                        "output '$DIR/song.wav' would overwrite the input '$DIR/song.wav'",
                        2},
        DestructiveCase{"BankOverTheBankItLoads",
                        {"export-bank", "$DIR/bank.fxb", "--fxb", "$DIR/bank.fxb"},
                        "export-bank '$DIR/bank.fxb' would overwrite the input '$DIR/bank.fxb'",
                        2},
        DestructiveCase{"BadPlotPathWritesNoAudioEither",
                        {"render", "$DIR/take.wav", "$DIR/out.wav", "--plot", "$DIR/none/x.png"},
                        "cannot write '$DIR/none/x.png': No such file or directory",
                        1},
        DestructiveCase{"NoClobberKeepsAnExistingOutput",
                        {"render", "$DIR/take.wav", "$DIR/song.wav", "-n"},
                        "'$DIR/song.wav' exists (not replaced: --no-clobber)",
                        1},
        DestructiveCase{"NoClobberKeepsAnExistingBank",
                        {"export-bank", "$DIR/bank.fxb", "--no-clobber"},
                        "'$DIR/bank.fxb' exists (not replaced: --no-clobber)",
                        1}),
    [](const auto& info) { return std::string(info.param.what); });

using SafeOutput = ToolTest;

TEST_F(SafeOutput, WithoutNoClobberAnExistingOutputIsReplaced)
{
    const std::string in = writeSignal("in.wav", testSignal(44100.0, 2, 0.1));
    // Text that is neither audio nor a program, so the checks below cannot pass on the old
    // contents.
    std::ofstream(path("out.wav")) << "previous output";
    std::ofstream(path("out.fxp")) << "previous program";
    ASSERT_EQ(run({"render", in, path("out.wav"), "-q"}).status, 0);
    ASSERT_EQ(run({"export-program", "2", path("out.fxp")}).status, 0);
    // 0.1 s at 44.1 kHz.
    EXPECT_EQ(readSound(path("out.wav")).numFrames(), 4410u);
    // The four bytes that open an FXP file; the old text would give "prev".
    EXPECT_EQ(readText(path("out.fxp")).substr(0, 4), "CcnK");
    // The exact list also shows that replacing leaves no temporary or backup file.
    EXPECT_EQ(files(), (std::vector<std::string>{"in.wav", "out.fxp", "out.wav"}));
}

TEST_F(SafeOutput, RenderHelpExamplesNeverWriteOverTheirInput)
{
    const ToolResult help = run({"render", "--help"}, false);
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);)
    {
        // Extraction skips whitespace, so the indentation of the help text does not matter.
        std::istringstream words(line);
        std::vector<std::string> args;
        for (std::string word; words >> word;)
            args.push_back(word);
        // Picks out the example lines; the size test comes first because args[3] is read below.
        if (args.size() >= 4 && args[0] == "ferrovox" && args[1] == "render")
        {
            // Compares the first two words after "render", input and output in the plain form of
            // the command, as text.
            EXPECT_NE(args[2], args[3]) << line;
        }
    }
}

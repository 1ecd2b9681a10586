/*
 * Tests the render and plot commands, mostly by comparing the tool's output file with a reference
 * made in the test itself. The usual path is that writeSignal() puts a test signal into the
 * fixture's folder, run() sends it through the tool, and renderDirect() sends the same samples
 * through the plug-in with the same program, settings and block size. expectSameAudio() then
 * demands equal samples, which is why renderDirect() has to keep to the tool's order of host
 * calls. The error cases check status, the one-line message and that the folder is unchanged.
 */
#include "host/HostedPlugin.h"
#include "host/fxFiles.h"
#include "params/zunParameterManager.h"
#include "tests/cli/ToolRunner.h"

#include <sndfile.h>
#include <utility>

namespace
{
// Pins count from 0, so pin 1 is the second channel on the input and on the output side. Leaving
// it unconnected is how renderDirect() presents a mono file or a mono output to the plug-in.
constexpr int kStereoPin = 1;

// The same samples through host/ directly, in the order the tool drives the plug-in.
AudioBuffer renderDirect(const AudioBuffer& input, bool monoOut, int block, int program = -1,
                         const std::vector<std::pair<int, float>>& settings = {}, double tailSeconds = 0.0)
{
    // Each call makes a new instance, so no state from an earlier render can reach this one.
    HostedPlugin host(FERROVOX_PLUGIN_PATH);
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(host.isLoaded()) << host.loadError();
    host.open();
    // The default of -1 leaves the plug-in on the program it opens with.
    if (program >= 0) host.setProgram(program);
    // Settings come after the program, since a program selected later would bring up its own
    // values instead.
    for (const auto& [index, value] : settings)
        host.setParameter(index, value);
    // Connections, rate and block size are all in place before resume(), which comes directly
    // before the first block.
    host.setInputConnected(kStereoPin, input.numChannels() == 2);
    host.setOutputConnected(kStereoPin, !monoOut);
    host.setSampleRate(static_cast<float>(input.sampleRateHz));
    host.setBlockSize(block);
    host.resume();

    // The tail is rounded to the nearest frame: 9600 input frames with a tail of 0.25 s at 48000
    // Hz give 9600 + 12000 = 21600 frames.
    const std::size_t total =
        input.numFrames() + static_cast<std::size_t>(std::llround(tailSeconds * input.sampleRateHz));
    AudioBuffer output;
    output.sampleRateHz = input.sampleRateHz;
    output.channels.assign(monoOut ? 1 : 2, {});
    std::vector<float> in[2] = {std::vector<float>(block), std::vector<float>(block)};
    std::vector<float> out[2] = {std::vector<float>(block), std::vector<float>(block)};
    for (std::size_t start = 0; start < total; start += static_cast<std::size_t>(block))
    {
        // The last block may be short: 14400 frames in blocks of 37 leave 7 for the 390th call.
        const std::size_t frames = std::min<std::size_t>(block, total - start);
        // Both inputs are filled whatever the file holds. A missing second channel and the frames
        // past the end of the input become zero, which also wipes what the previous block left in
        // these reused buffers.
        for (std::size_t c = 0; c < 2; ++c)
            for (std::size_t f = 0; f < frames; ++f)
                in[c][f] = c < input.numChannels() && start + f < input.numFrames()
                               ? input.channels[c][start + f]
                               : 0.0f;
        // Two valid pointers are passed on each side even for mono; with monoOut the second output
        // is simply not copied.
        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        host.processReplacing(inputs, outputs, static_cast<int32_t>(frames));
        for (std::size_t c = 0; c < output.numChannels(); ++c)
            output.channels[c].insert(output.channels[c].end(), out[c].begin(),
                                      out[c].begin() + static_cast<std::ptrdiff_t>(frames));
    }
    host.suspend();
    return output;
}

// Samples must be equal, without a tolerance. Rate, channel count and length are checked first so
// that the loop can index both buffers alike, and the first different sample ends the helper. The
// calling test goes on after such a failure.
void expectSameAudio(const AudioBuffer& actual, const AudioBuffer& expected)
{
    ASSERT_EQ(actual.sampleRateHz, expected.sampleRateHz);
    ASSERT_EQ(actual.numChannels(), expected.numChannels());
    ASSERT_EQ(actual.numFrames(), expected.numFrames());
    for (std::size_t c = 0; c < actual.numChannels(); ++c)
        for (std::size_t i = 0; i < actual.numFrames(); ++i)
            ASSERT_EQ(actual.channels[c][i], expected.channels[c][i]) << "channel " << c << " frame " << i;
}

// One row of the round-trip table. monoOut adds --mono-out; without it, a one-channel input must
// still give a stereo output.
struct RoundTripCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* what;
    double rateHz;
    int inChannels;
    bool monoOut;
    int block;
};
} // namespace

// ToolTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class RenderRoundTrip : public ToolTest, public ::testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(RenderRoundTrip, OutputFileEqualsTheSameSamplesThroughTheHostLibrary)
{
    const RoundTripCase& c = GetParam();
    const AudioBuffer input = testSignal(c.rateHz, c.inChannels, 0.3);
    const std::string in = writeSignal("in.wav", input);
    // There is no --bits here: the first case of BitsAndExtensionChooseTheOutputFormat shows that
    // such an input gives a float .wav, so no rounding to integers comes between the file and the
    // reference.
    std::vector<std::string> args = {"render", in,        path("out.wav"),         "--program",
                                     "40",     "--block", std::to_string(c.block), "--quiet"};
    if (c.monoOut) args.push_back("--mono-out");
    const ToolResult result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    expectSameAudio(readSound(path("out.wav")), renderDirect(input, c.monoOut, c.block, 40));
}

// The rows vary the rate, the channel layout and the block size. Block 37 does not divide the
// 14400 frames of 0.3 s at 48000 Hz, so that row ends on a short block.
INSTANTIATE_TEST_SUITE_P(Cases, RenderRoundTrip,
                         ::testing::Values(RoundTripCase{"Stereo44k", 44100.0, 2, false, 512},
                                           RoundTripCase{"Stereo48k", 48000.0, 2, false, 512},
                                           RoundTripCase{"Stereo96k", 96000.0, 2, false, 512},
                                           RoundTripCase{"MonoInMonoOut", 48000.0, 1, true, 512},
                                           RoundTripCase{"MonoInStereoOut", 44100.0, 1, false, 512},
                                           RoundTripCase{"StereoInMonoOut", 96000.0, 2, true, 512},
                                           RoundTripCase{"OddBlock", 48000.0, 2, false, 37}),
                         [](const auto& info) { return std::string(info.param.what); });

using RenderCommand = ToolTest;

TEST_F(RenderCommand, TailAddsSilenceThatIsProcessedToo)
{
    const AudioBuffer input = testSignal(48000.0, 2, 0.2);
    const std::string in = writeSignal("in.wav", input);
    const ToolResult result =
        run({"render", in, path("out.wav"), "--tail", "0.25", "--program", "Synth 1", "-q"});
    ASSERT_EQ(result.status, 0) << result.err;
    const AudioBuffer output = readSound(path("out.wav"));
    // A quarter of a second at 48000 Hz is 12000 frames.
    EXPECT_EQ(output.numFrames(), input.numFrames() + 12000);
    // The reference pushes zeros through the plug-in for the tail, so whatever still sounds after
    // the input's end is compared as well.
    expectSameAudio(output, renderDirect(input, false, 512, 40, {}, 0.25));
}

TEST_F(RenderCommand, ProgramByNumberByNameAndByPartOfANameGiveTheSameRender)
{
    const AudioBuffer input = testSignal(44100.0, 2, 0.2);
    const std::string in = writeSignal("in.wav", input);
    const AudioBuffer expected = renderDirect(input, false, 512, 29);
    // Number, exact name, name in lower case and the fragment 'error' must all lead to program 29.
    for (const char* program : {"29", "Series - Error Prone", "series - error prone", "error"})
    {
        const ToolResult result = run({"render", in, path("out.wav"), "--program", program, "-q"});
        ASSERT_EQ(result.status, 0) << program << ": " << result.err;
        expectSameAudio(readSound(path("out.wav")), expected);
    }
}

TEST_F(RenderCommand, SetByIndexShortNameAndLongNameGiveTheSameRender)
{
    const AudioBuffer input = testSignal(44100.0, 2, 0.2);
    const std::string in = writeSignal("in.wav", input);
    // Both values are exact binary fractions (5/8 and 1/4), so n:0.625 and 62.5% can give the very
    // same float and the renders can be compared for equality.
    const AudioBuffer expected = renderDirect(input, false, 512, 7, {{23, 0.625f}, {21, 0.25f}});
    const std::vector<std::vector<std::string>> settings = {
        {"--set", "23=n:0.625", "--set", "21=n:0.25"},
        {"--set", "Input=n:0.625", "--set", "FiltFreq=25%"},
        {"--set", "Input Level=62.5%", "--set", "filter-frequency=n:0.25"}};
    for (const auto& set : settings)
    {
        std::vector<std::string> args = {"render", in, path("out.wav"), "--program", "Holy Moly", "-q"};
        args.insert(args.end(), set.begin(), set.end());
        const ToolResult result = run(args);
        ASSERT_EQ(result.status, 0) << set[1] << ": " << result.err;
        expectSameAudio(readSound(path("out.wav")), expected);
    }
}

TEST_F(RenderCommand, ValuesInTheirUnitsGiveTheSameRenderAsTheEquivalentNormalisedValues)
{
    const AudioBuffer input = testSignal(44100.0, 2, 0.2);
    const std::string in = writeSignal("in.wav", input);
    // Fuzz is engine 1 of 0..7; 1000 Hz on 40..20000 Hz exponential; -3 dB on the -40..6 dB level curve.
    const zunParameterManager table;
    // These come from the parameter table, and the formulas below check that table independently:
    // 1/7 = 0.1429 for the engine, ln 25 / ln 500 = 0.5180 for the filter and 10^(-8.75 / 44) -
    // 0.0131 = 0.6195 for the level.
    const float fuzz = table.realToNormalised(20, 1.0f);
    const float filter = table.realToNormalised(21, 1000.0f);
    const float level = table.realToNormalised(23, -3.0f);
    EXPECT_NEAR(fuzz, 1.0 / 7.0, 1e-6);
    EXPECT_NEAR(filter, std::log(1000.0 / 40.0) / std::log(20000.0 / 40.0), 1e-6);
    EXPECT_NEAR(level, std::pow(10.0, (-3.0 - 5.75) / 44.0) - 0.0131, 1e-6);
    // The reference uses the table's floats, not the formulas, which are only required to agree to
    // 1e-6; that is too coarse for an exact comparison of samples.
    const AudioBuffer expected = renderDirect(input, false, 512, 7, {{20, fuzz}, {21, filter}, {23, level}});
    const ToolResult result = run({"render", in, path("out.wav"), "--program", "7", "-q", "--set",
                                   "Lo Type=Fuzz", "--set", "FiltFreq=1000Hz", "-s", "Input=-3dB"});
    ASSERT_EQ(result.status, 0) << result.err;
    const AudioBuffer output = readSound(path("out.wav"));
    expectSameAudio(output, expected);
    // The second run writes the same settings more loosely: lower case, spaces around '=' and
    // before the unit, and kHz in place of Hz.
    const ToolResult named = run({"render", in, path("named.wav"), "--program", "7", "-q", "--set",
                                  "lo type = fuzz", "--set", "FiltFreq=1 kHz", "--set", "Input=-3 dB"});
    ASSERT_EQ(named.status, 0) << named.err;
    expectSameAudio(readSound(path("named.wav")), output);
}

TEST_F(RenderCommand, SummaryGivesLevelsPerChannelTheLimitShareAndTheSpeed)
{
    const std::string in = writeSignal("in.wav", testSignal(48000.0, 2, 0.2));
    const ToolResult result = run({"render", in, path("out.wav")});
    ASSERT_EQ(result.status, 0) << result.err;
    // Only fixed fragments are looked for, because the measured speed changes from run to run.
    EXPECT_NE(result.out.find("Program 0 \"Multi Init\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("input   left   peak"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("output  left   peak"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("right  peak"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("on the limit"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("x real time"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, ""); // no progress bar when standard error is not a terminal
}

TEST_F(RenderCommand, BitsAndExtensionChooseTheOutputFormat)
{
    const std::string in = writeSignal("in.wav", testSignal(48000.0, 1, 0.1));
    // A null bits means that --bits is not given. Without it .wav comes out as float here, and
    // .flac as 24 bits, since that format stores integers only. The extension counts without
    // regard to case, as e.FLAC shows.
    const struct
    {
        const char* name;
        const char* bits;
        int format;
    } cases[] = {{"a.wav", nullptr, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                 {"b.wav", "16", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                 {"c.aiff", "24", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
                 {"d.flac", nullptr, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                 {"e.FLAC", "16", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                 {"f.ogg", nullptr, SF_FORMAT_OGG | SF_FORMAT_VORBIS}};
    for (const auto& c : cases)
    {
        std::vector<std::string> args = {"render", in, path(c.name), "-q"};
        if (c.bits) args.insert(args.end(), {"--bits", c.bits});
        const ToolResult result = run(args);
        ASSERT_EQ(result.status, 0) << c.name << ": " << result.err;
        // libsndfile expects a zeroed format field when it opens a file for reading.
        SF_INFO info = {};
        SNDFILE* file = sf_open(path(c.name).c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << c.name;
        sf_close(file);
        // SF_INFO is the caller's own struct and stays filled after the file is closed.
        EXPECT_EQ(info.format, c.format) << c.name;
        EXPECT_EQ(info.samplerate, 48000) << c.name;
        // The input is mono, yet the output has two channels because --mono-out is not given.
        EXPECT_EQ(info.channels, 2) << c.name;
    }
}

TEST_F(RenderCommand, ReadsWavAiffFlacAndOggAtTheirOwnRate)
{
    const AudioBuffer signal = testSignal(96000.0, 2, 0.2);
    for (const char* name : {"in.wav", "in.aiff", "in.flac", "in.ogg"})
    {
        std::string error;
        ASSERT_TRUE(SoundFile::write(path(name), signal, SoundFile::Bits::sameAsInput, error)) << error;
        // --bits float keeps the output unrounded whatever sample format the input file has, so it
        // can be compared exactly.
        const ToolResult result =
            run({"render", path(name), path("out.wav"), "--program", "40", "-q", "--bits", "float"});
        ASSERT_EQ(result.status, 0) << name << ": " << result.err;
        // The decoded samples, whatever the format lost, are what the plug-in must have received.
        expectSameAudio(readSound(path("out.wav")), renderDirect(readSound(path(name)), false, 512, 40));
    }
}

TEST_F(RenderCommand, AnInterruptedRenderFailsAndLeavesNoOutput)
{
    // A minute at 96 kHz in one-frame blocks, plus a minute of tail: far longer than the wait below.
    std::string error;
    ASSERT_TRUE(
        SoundFile::write(path("in.wav"), testSignal(96000.0, 1, 60.0), SoundFile::Bits::pcm16, error));
    // One frame per block means 96000 * 120 = 11,520,000 calls into the plug-in; 60 seconds is
    // also the longest tail the option accepts.
    const ToolResult result =
        run({"render", path("in.wav"), path("out.wav"), "--block", "1", "--tail", "60", "-q"}, true, 300);
    // 130 is 128 plus 2, the number of SIGINT, the way shells report a program stopped by Ctrl-C.
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err, "ferrovox: interrupted\n");
    // Neither out.wav nor a temporary file may remain.
    EXPECT_EQ(files(), std::vector<std::string>{"in.wav"});
}

TEST_F(RenderCommand, PlotWritesAPngPicture)
{
    const std::string in = writeSignal("in.wav", testSignal(48000.0, 2, 0.3));
    const ToolResult plot = run({"plot", in, path("plot.png"), "--program", "Synth 1", "-q"});
    ASSERT_EQ(plot.status, 0) << plot.err;
    // plot writes only the picture, render --plot the picture next to the sound file; the list of
    // files at the end proves both.
    const ToolResult render = run({"render", in, path("out.wav"), "--plot", path("render.png"), "-q"});
    ASSERT_EQ(render.status, 0) << render.err;
    for (const char* name : {"plot.png", "render.png"})
    {
        const std::string bytes = readText(path(name));
        ASSERT_GT(bytes.size(), 1000u) << name;
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"in.wav", "out.wav", "plot.png", "render.png"}));
}

namespace
{
// One row of the error table. The table is built before a fixture exists, so its texts cannot call
// path(); they carry $DIR, which the test replaces when it runs.
struct ErrorCase
{
    const char* what;
    std::vector<std::string> options; // after "render IN OUT"
    const char* message;              // the whole line after "ferrovox: "; $DIR is the test folder
    int status;
};

// Gives an intact program file of 160 bytes, of which the 26 four-byte floats take 104. SetUp()
// damages copies of it.
std::vector<uint8_t> programFile()
{
    FxProgram program{"Mine", std::vector<float>(26, 0.5f)};
    return fxWriteProgram({fxFourCharCode("KQfv"), 1, 26, 64}, program);
}

void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

class RenderErrors : public ToolTest, public ::testing::WithParamInterface<ErrorCase>
{
protected:
    void SetUp() override
    {
        // Comes first, because the files below go into the folder that the base fixture provides.
        ToolTest::SetUp();
        writeSignal("in.wav", testSignal(44100.0, 2, 0.1));
        writeSignal("six.wav", testSignal(44100.0, 6, 0.01));
        std::ofstream(path("text.wav")) << "this is not audio\n";
        std::ofstream(path("out.wav")) << "previous output"; // a failed run must leave it as it was
        std::vector<uint8_t> bytes = programFile();
        writeBytes(path("good.fxp"), bytes);
        bytes[0] = 'X';
        writeBytes(path("magic.fxp"), bytes);
        // Starting again from an intact file gives each damaged one a single fault, so the message
        // can only come from the check meant for it.
        bytes = programFile();
        bytes[19] = 'w'; // the last byte of the plug-in ID
        writeBytes(path("other.fxp"), bytes);
        bytes = programFile();
        // Low byte of the big-endian parameter count at offset 24: 26 becomes 25 while the file
        // keeps the length for 26.
        bytes[27] = 25;
        writeBytes(path("count.fxp"), bytes);
        bytes = programFile();
        // 100 here and 200 below lie on either side of the 160 bytes a program file must have, one
        // for each length message.
        bytes.resize(100);
        writeBytes(path("short.fxp"), bytes);
        bytes = programFile();
        bytes.resize(200);
        writeBytes(path("long.fxp"), bytes);
        // Program data under a bank's extension: the content must decide, not the file name.
        writeBytes(path("prog.fxb"), programFile());
    }
};

TEST_P(RenderErrors, FailWithOneLineNamingWhatFailedAndLeaveNoOutput)
{
    const ErrorCase& c = GetParam();
    std::vector<std::string> args = {"render"};
    // Options and expected message go through the same replacement, so the paths in both agree.
    for (const std::string& option : c.options)
        args.push_back(replaceDir(option, dir.string()));
    // Taken after SetUp(), so the comparison below notices an added file as well as a removed one.
    const std::vector<std::string> before = files();
    const ToolResult result = run(args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, "ferrovox: " + replaceDir(c.message, dir.string()) + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(files(), before); // no new file, no temporary left over
    // The list of names alone would not show that the file had been overwritten.
    EXPECT_EQ(readText(path("out.wav")), "previous output");
}

// Status 2 goes with mistakes in the options themselves and a message that points to --help;
// status 1 with files, names and values that cannot be used, a malformed --set included. Messages
// are compared whole, so a change of wording has to be made here too. Some texts come from
// elsewhere: 'No such file or directory' from the system, 'Format not recognised.' from libsndfile
// and 'invalid ELF header' from the dynamic loader.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderErrors,
    ::testing::Values(
        ErrorCase{"MissingInput",
                  {"$DIR/none.wav", "$DIR/out.wav"},
                  "cannot read '$DIR/none.wav': No such file or directory",
                  1},
        ErrorCase{"NotAudio",
                  {"$DIR/text.wav", "$DIR/out.wav"},
                  "unsupported audio format '$DIR/text.wav': Format not recognised.",
                  1},
        ErrorCase{"SixChannels",
                  {"$DIR/six.wav", "$DIR/out.wav"},
                  "unsupported audio file '$DIR/six.wav': 6 channels, Ferrovox takes mono or stereo",
                  1},
        ErrorCase{"OutputFormat",
                  {"$DIR/in.wav", "$DIR/out.mp3"},
                  "unsupported output format '$DIR/out.mp3': use .wav, .aiff, .flac or .ogg, or --type",
                  1},
        ErrorCase{"MissingOutputFolder",
                  {"$DIR/in.wav", "$DIR/none/out.wav"},
                  "cannot write '$DIR/none/out.wav': No such file or directory",
                  1},
        ErrorCase{"FlacFloat",
                  {"$DIR/in.wav", "$DIR/out.flac", "--bits", "32"},
                  "FLAC holds 16 or 24 bits, not 32: '$DIR/out.flac'",
                  1},
        ErrorCase{"UnknownParameter",
                  {"$DIR/in.wav", "$DIR/out.wav", "--set", "Volume=0.5"},
                  "--set 'Volume=0.5': unknown parameter 'Volume' (see 'ferrovox info' for the names)",
                  1},
        ErrorCase{"ParameterIndex",
                  {"$DIR/in.wav", "$DIR/out.wav", "--set", "26=0.5"},
                  "--set '26=0.5': unknown parameter '26': numbers run from 0 to 25",
                  1},
        ErrorCase{
            "ValueNotReadable",
            {"$DIR/in.wav", "$DIR/out.wav", "--set", "Input=loud"},
            "--set 'Input=loud': cannot read 'loud' as a value of Input; it takes a number of dB from -40 "
            "to 6 such as -7dB, or the normalised value as n:0.5 or 50%",
            1},
        ErrorCase{
            "NormalisedOutOfRange",
            {"$DIR/in.wav", "$DIR/out.wav", "--set", "Input=n:1.5"},
            "--set 'Input=n:1.5': cannot read 'n:1.5' as a value of Input; it takes a number of dB from "
            "-40 to 6 such as -7dB, or the normalised value as n:0.5 or 50%",
            1},
        ErrorCase{
            "EngineName",
            {"$DIR/in.wav", "$DIR/out.wav", "--set", "Lo Type=Fizz"},
            "--set 'Lo Type=Fizz': cannot read 'Fizz' as a value of Lo Type; it takes an engine name (Thru, "
            "Fuzz, Saturate, Distort, Clip, Warp, Degrade or RingMod), or the normalised value as n:0.5 or "
            "50%",
            1},
        ErrorCase{"NoEquals",
                  {"$DIR/in.wav", "$DIR/out.wav", "--set", "Input"},
                  "--set 'Input': expected PARAM=VALUE",
                  1},
        ErrorCase{"UnknownProgram",
                  {"$DIR/in.wav", "$DIR/out.wav", "--program", "Polka"},
                  "unknown program 'Polka': no program has that name (see 'ferrovox info')",
                  1},
        ErrorCase{"ProgramNumber",
                  {"$DIR/in.wav", "$DIR/out.wav", "--program", "64"},
                  "unknown program '64': numbers run from 0 to 63",
                  1},
        ErrorCase{
            "AmbiguousProgram",
            {"$DIR/in.wav", "$DIR/out.wav", "--program", "Vocals"},
            "program name 'Vocals' is ambiguous: it matches 'Vocals 1', 'Vocals 2', 'Vocals 3', 'Vocals 4'",
            1},
        ErrorCase{"MissingProgramFile",
                  {"$DIR/in.wav", "$DIR/out.wav", "--fxp", "$DIR/none.fxp"},
                  "cannot read '$DIR/none.fxp': No such file or directory",
                  1},
        ErrorCase{"ProgramMagic",
                  {"$DIR/in.wav", "$DIR/out.wav", "--fxp", "$DIR/magic.fxp"},
                  "cannot load '$DIR/magic.fxp': program file has the wrong magic 'XcnK', expected 'CcnK'",
                  1},
        ErrorCase{
            "ProgramOfAnotherPlugin",
            {"$DIR/in.wav", "$DIR/out.wav", "--fxp", "$DIR/other.fxp"},
            "cannot load '$DIR/other.fxp': program file is for another plug-in (ID 'KQfw', expected 'KQfv')",
            1},
        ErrorCase{"ProgramParameterCount",
                  {"$DIR/in.wav", "$DIR/out.wav", "--fxp", "$DIR/count.fxp"},
                  "cannot load '$DIR/count.fxp': program file has 25 parameters, expected 26",
                  1},
        ErrorCase{"ShortProgram",
                  {"$DIR/in.wav", "$DIR/out.wav", "--fxp", "$DIR/short.fxp"},
                  "cannot load '$DIR/short.fxp': program file is too short: 100 bytes where 160 are expected",
                  1},
        ErrorCase{"OversizedProgram",
                  {"$DIR/in.wav", "$DIR/out.wav", "--fxp", "$DIR/long.fxp"},
                  "cannot load '$DIR/long.fxp': program file is oversized: 200 bytes where 160 are expected",
                  1},
        ErrorCase{"ProgramGivenAsBank",
                  {"$DIR/in.wav", "$DIR/out.wav", "--fxb", "$DIR/prog.fxb"},
                  "cannot load '$DIR/prog.fxb': bank file is a program, not a bank",
                  1},
        ErrorCase{"PluginNotFound",
                  {"$DIR/in.wav", "$DIR/out.wav", "--plugin", "$DIR/none.so"},
                  "plug-in not found: '$DIR/none.so' (from --plugin)",
                  1},
        ErrorCase{"PluginRefused",
                  {"$DIR/in.wav", "$DIR/out.wav", "--plugin", "$DIR/in.wav"},
                  "plug-in '$DIR/in.wav' refused: $DIR/in.wav: invalid ELF header",
                  1},
        ErrorCase{"UnknownOption",
                  {"$DIR/in.wav", "$DIR/out.wav", "--gain", "3"},
                  "unknown option '--gain' (see 'ferrovox render --help')",
                  2},
        ErrorCase{
            "BlockZero",
            {"$DIR/in.wav", "$DIR/out.wav", "--block", "0"},
            "--block '0': expected a whole number of frames from 1 to 65536 (see 'ferrovox render --help')",
            2},
        ErrorCase{"Bits",
                  {"$DIR/in.wav", "$DIR/out.wav", "--bits", "20"},
                  "--bits '20': expected 16, 24, 32 or float (see 'ferrovox render --help')",
                  2},
        ErrorCase{"TailNotANumber",
                  {"$DIR/in.wav", "$DIR/out.wav", "--tail", "long"},
                  "--tail 'long': expected a number of seconds from 0 to 60 (see 'ferrovox render --help')",
                  2},
        ErrorCase{"MissingValue",
                  {"$DIR/in.wav", "$DIR/out.wav", "--program"},
                  "option --program needs a value (see 'ferrovox render --help')",
                  2},
        ErrorCase{"NoOutput",
                  {"$DIR/in.wav"},
                  "render needs an input file and an output file (see 'ferrovox render --help')",
                  2}),
    [](const auto& info) { return std::string(info.param.what); });

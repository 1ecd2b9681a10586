// render as a streaming command-line tool: pipes, batches, output formats and dither, files cut
// short, signals, and memory that does not grow with the length.

#include "tests/cli/ToolRunner.h"

#include <sndfile.h>

namespace
{
// Hands back libsndfile's container and sample-encoding bits in one int, such as SF_FORMAT_WAV |
// SF_FORMAT_PCM_16, so a single comparison checks both. A file that cannot be opened gives 0,
// which matches none of the expected formats and so fails the caller's check.
int formatOf(const std::string& file)
{
    // Zeroed because libsndfile requires the format field to be 0 before it opens a
    // self-describing file for reading.
    SF_INFO info = {};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound != nullptr) sf_close(sound);
    return sound != nullptr ? info.format : 0;
}

// A 16-bit mono WAV of `frames` frames whose header declares `declaredFrames`.
void writeCutWav(const std::string& file, std::size_t frames, std::size_t declaredFrames)
{
    // Appends the least significant byte first, as RIFF wants whatever the host's byte order:
    // 48000 is 0xBB80 and goes out as 80 BB 00 00.
    auto put32 = [](std::string& bytes, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's header make 36, plus 2 bytes per declared frame. With 4800 declared it says
    // 9636, though 2400 real frames make a file of 4844 bytes.
    put32(bytes, static_cast<uint32_t>(36 + 2 * declaredFrames));
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    // The explicit length keeps the zero bytes; a plain literal would end at the first of them.
    bytes += std::string("\x01\x00\x01\x00", 4);
    put32(bytes, 48000);
    // Bytes per second: 48000 frames of 2 bytes.
    put32(bytes, 96000);
    bytes += std::string("\x02\x00\x10\x00", 4);
    bytes += "data";
    // This size follows the declared count while the loop below writes `frames` samples; the gap
    // between the two is what makes the file look cut. Equal arguments give a well-formed file.
    put32(bytes, static_cast<uint32_t>(2 * declaredFrames));
    for (std::size_t i = 0; i < frames; ++i)
    {
        const auto sample = static_cast<int16_t>(3000.0 * std::sin(0.05 * static_cast<double>(i)));
        bytes += static_cast<char>(sample & 0xff);
        bytes += static_cast<char>((sample >> 8) & 0xff);
    }
    // The temporary stream is flushed and closed at the end of this statement, so the tool can
    // read the whole file once the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}
} // namespace

using RenderStreaming = ToolTest;

TEST_F(RenderStreaming, PipesInAndOutGiveTheSameFileAsPaths)
{
    writeSignal("in.wav", testSignal(48000.0, 2, 0.3), SoundFile::Bits::pcm24);
    ASSERT_EQ(run({"render", path("in.wav"), path("direct.wav"), "-p", "40", "-q"}).status, 0);
    // Redirection gives the tool regular files as its standard streams, which can still be seeked;
    // the run after this one uses real pipes, which cannot.
    const ToolResult redirected = runShell("\"$TOOL\" render - - --plugin \"$PLUGIN\" -p 40 -q < '" +
                                           path("in.wav") + "' > '" + path("redirected.wav") + "'");
    ASSERT_EQ(redirected.status, 0) << redirected.err;
    // Without -q, so that the summary checked below is printed. A shell normally reports the
    // status of a pipeline's last command, here cat, so the summary and the byte comparison are
    // what show that the render itself worked.
    const ToolResult piped =
        runShell("cat '" + path("in.wav") + "' | \"$TOOL\" render - - --plugin \"$PLUGIN\" -p 40 | cat > '" +
                 path("piped.wav") + "'");
    ASSERT_EQ(piped.status, 0) << piped.err;
    // Standard output carries the audio here, so the summary has to go to standard error; in the
    // batch test it is found on standard output.
    EXPECT_NE(piped.err.find("out     standard output: stereo, 0.30 s"), std::string::npos) << piped.err;
    // Whole files are compared, headers included, so a length field left unfilled because a pipe
    // cannot be rewound would show up as a difference.
    const std::string direct = readText(path("direct.wav"));
    EXPECT_EQ(readText(path("redirected.wav")), direct);
    EXPECT_EQ(readText(path("piped.wav")), direct);
    EXPECT_EQ(files(), (std::vector<std::string>{"direct.wav", "in.wav", "piped.wav", "redirected.wav"}));
}

TEST_F(RenderStreaming, StandardOutputIsWavUnlessATypeIsGiven)
{
    // The input is FLAC so that a WAV result must come from the default for standard output and
    // not from the input's container.
    writeSignal("in.flac", testSignal(48000.0, 1, 0.1), SoundFile::Bits::pcm16);
    ASSERT_EQ(
        runShell("\"$TOOL\" render '" + path("in.flac") + "' - --plugin \"$PLUGIN\" > '" + path("a") + "'")
            .status,
        0);
    ASSERT_EQ(runShell("\"$TOOL\" render '" + path("in.flac") + "' - --type flac --plugin \"$PLUGIN\" > '" +
                       path("b") + "'")
                  .status,
              0);
    EXPECT_EQ(formatOf(path("a")), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(formatOf(path("b")), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
}

TEST_F(RenderStreaming, BatchRendersEveryGoodFileAndReportsTheBadOne)
{
    writeSignal("a.wav", testSignal(44100.0, 2, 0.1));
    // Placed between two good files: c.flac can appear in the output only if the batch carries on
    // after the failure.
    std::ofstream(path("bad.wav")) << "not audio at all";
    writeSignal("c.flac", testSignal(48000.0, 1, 0.2), SoundFile::Bits::pcm24);
    std::filesystem::create_directory(path("out"));
    const ToolResult result = run({"render", path("a.wav"), path("bad.wav"), path("c.flac"), "--out-dir",
                                   path("out"), "-p", "Synth 1"});
    // One bad file makes the whole run exit with 1, even though the other two are rendered.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "ferrovox: unsupported audio format '" + path("bad.wav") + "': Format not recognised.\n");
    EXPECT_EQ(files("out"), (std::vector<std::string>{"a.wav", "c.flac"}));
    EXPECT_EQ(formatOf(path("out/c.flac")), SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    // The match stops before the peak's value, which depends on what the plugin does to the
    // signal.
    EXPECT_NE(result.out.find(path("a.wav") + " -> " + path("out/a.wav") + ": 0.10 s, peak "),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(path("c.flac") + " -> " + path("out/c.flac") + ": 0.20 s, peak "),
              std::string::npos);
    EXPECT_NE(result.out.find("Rendered 2 of 3 files into " + path("out") + "\n"), std::string::npos)
        << result.out;

    // Renders into the folder the first run filled. The type replaces the extension, so a.ogg
    // lands beside a.wav, and with several inputs -o names a folder.
    const ToolResult typed =
        run({"render", path("a.wav"), path("c.flac"), "-o", path("out"), "--type", "ogg", "-q"});
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(typed.out, "");
    EXPECT_EQ(files("out"), (std::vector<std::string>{"a.ogg", "a.wav", "c.flac", "c.ogg"}));
}

TEST_F(RenderStreaming, OutputKeepsTheInputSampleFormatUnlessBitsSaySo)
{
    const AudioBuffer signal = testSignal(48000.0, 2, 0.1);
    const struct
    {
        const char* in;
        SoundFile::Bits inBits;
        const char* out;
        // nullptr leaves --bits off the command line, so the tool has to choose the format itself.
        const char* bits;
        // Expected result. Where the input's format cannot carry over, the table fixes the
        // substitute: float into FLAC, which stores integers, becomes 24-bit, and Ogg input, which
        // has no fixed sample width, becomes float WAV.
        int format;
    } cases[] = {
        {"a.wav", SoundFile::Bits::pcm16, "a-out.wav", nullptr, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"b.wav", SoundFile::Bits::pcm24, "b-out.aiff", nullptr, SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        {"c.wav", SoundFile::Bits::float32, "c-out.wav", nullptr, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"d.wav", SoundFile::Bits::float32, "d-out.flac", nullptr, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {"e.flac", SoundFile::Bits::pcm16, "e-out.wav", "float", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"f.wav", SoundFile::Bits::pcm16, "f-out.wav", "32", SF_FORMAT_WAV | SF_FORMAT_PCM_32},
        {"g.wav", SoundFile::Bits::float32, "g-out.wav", "24", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"h.ogg", SoundFile::Bits::sameAsInput, "h-out.wav", nullptr, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    };
    for (const auto& c : cases)
    {
        writeSignal(c.in, signal, c.inBits);
        std::vector<std::string> args = {"render", path(c.in), path(c.out), "-q"};
        if (c.bits) args.insert(args.end(), {"--bits", c.bits});
        const ToolResult result = run(args);
        ASSERT_EQ(result.status, 0) << c.out << ": " << result.err;
        EXPECT_EQ(formatOf(path(c.out)), c.format) << c.out;
    }
}

TEST_F(RenderStreaming, SixteenBitsAreReachedWithTriangularDither)
{
    writeSignal("in.wav", testSignal(48000.0, 1, 0.5));
    // Both renders share input and program, so their difference is just what the reduction to 16
    // bits adds.
    ASSERT_EQ(run({"render", path("in.wav"), path("float.wav"), "-q", "-p", "Synth 1"}).status, 0);
    ASSERT_EQ(run({"render", path("in.wav"), path("16.wav"), "-q", "-p", "Synth 1", "--bits", "16"}).status,
              0);
    const AudioBuffer exact = readSound(path("float.wav")), reduced = readSound(path("16.wav"));
    // Fatal on purpose: the loops below index both buffers with the frame count of `exact`.
    ASSERT_EQ(reduced.numFrames(), exact.numFrames());
    // Rounding alone leaves an error within half a step, RMS 0.29 steps; TPDF dither adds a triangle of
    // one step each way: within 1.5 steps, RMS 0.5 steps, mean 0.
    double sum = 0.0, sumOfSquares = 0.0, largest = 0.0;
    std::size_t counted = 0;
    for (std::size_t c = 0; c < exact.numChannels(); ++c)
        for (std::size_t i = 0; i < exact.numFrames(); ++i)
        {
            if (std::fabs(exact.channels[c][i]) > 0.99f) continue; // clipped at full scale either way
            // One 16-bit step is 1/32768 of full scale, so the error is measured in steps.
            const double steps = (reduced.channels[c][i] - exact.channels[c][i]) * 32768.0;
            sum += steps;
            sumOfSquares += steps * steps;
            largest = std::max(largest, std::fabs(steps));
            ++counted;
        }
    // Half a second at 48 kHz is 24000 frames, so passing 40000 takes two channels, 48000 samples,
    // with room for up to 7999 skipped ones. It also keeps the divisions below away from zero.
    ASSERT_GT(counted, 40000u);
    EXPECT_LE(largest, 1.51);
    EXPECT_NEAR(sum / static_cast<double>(counted), 0.0, 0.02);
    // Variances add: 1/12 for rounding and 2/12 for the triangle make 1/4, RMS 0.5. Plain rounding
    // at 0.29, or one-step rectangular dither at about 0.41, falls outside the tolerance.
    EXPECT_NEAR(std::sqrt(sumOfSquares / static_cast<double>(counted)), 0.5, 0.05);
}

TEST_F(RenderStreaming, AFileCutShortWarnsAndRendersWhatIsThereUnlessStrict)
{
    writeCutWav(path("cut.wav"), 2400, 4800);
    const ToolResult result = run({"render", path("cut.wav"), path("out.wav"), "-q"});
    EXPECT_EQ(result.status, 0);
    // The warning is printed despite -q, and nothing else is.
    EXPECT_EQ(result.err, "ferrovox: warning: '" + path("cut.wav") +
                              "' ends early: its header declares 4800 frames, 2400 were read\n");
    EXPECT_EQ(readSound(path("out.wav")).numFrames(), 2400u);

    const ToolResult strict = run({"render", path("cut.wav"), path("strict.wav"), "--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, "ferrovox: '" + path("cut.wav") +
                              "' ends early: its header declares 4800 frames, 2400 are there (--strict)\n");
    // strict.wav is missing from the list: a refused render leaves no output behind.
    EXPECT_EQ(files(), (std::vector<std::string>{"cut.wav", "out.wav"}));

    // The control case: with header and data in agreement, --strict changes nothing.
    writeCutWav(path("whole.wav"), 2400, 2400);
    const ToolResult whole = run({"render", path("whole.wav"), path("whole-out.wav"), "-q", "--strict"});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
}

TEST_F(RenderStreaming, SignalsExitWith128PlusTheirNumberAndLeaveNoTemporaryFile)
{
    std::string error;
    // 20 s at 96 kHz is 1,920,000 frames; with one-frame blocks and a long tail the render is slow
    // enough to be still running when the signal arrives.
    ASSERT_TRUE(
        SoundFile::write(path("in.wav"), testSignal(96000.0, 1, 20.0), SoundFile::Bits::pcm16, error));
    // 128 + 2 for SIGINT and 128 + 15 for SIGTERM.
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}})
    {
        const ToolResult result =
            run({"render", path("in.wav"), path("out.wav"), "--block", "1", "--tail", "60", "-q"}, true, 300,
                signal);
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.err, "ferrovox: interrupted\n");
        EXPECT_EQ(files(), std::vector<std::string>{"in.wav"});
    }
}

TEST_F(RenderStreaming, TwentyMinutesRenderInUnder64MegabytesOfMemory)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers add their own shadow memory";
#endif
    // 20 minutes of mono 22.05 kHz, 16-bit: 53 MB on disk, 106 MB as floats in memory.
    const std::size_t frames = 22050u * 1200u;
    // One second is written through the normal path and its bytes are reused, which avoids
    // synthesising the full 20 minutes.
    std::string bytes =
        readText(writeSignal("second.wav", testSignal(22050.0, 1, 1.0), SoundFile::Bits::pcm16));
    // The split relies on the plain 44-byte WAV header; the rest is 22050 * 2 = 44100 bytes of
    // samples.
    const std::string header = bytes.substr(0, 44), second = bytes.substr(44);
    std::string whole = header;
    whole.reserve(44 + 2 * frames);
    for (int s = 0; s < 1200; ++s)
        whole += second;
    auto put32 = [&whole](std::size_t at, std::size_t v)
    {
        for (int i = 0; i < 4; ++i)
            whole[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // Both sizes still describe one second and must be patched: at offset 4 the file less 8 bytes,
    // 52,920,036, and at offset 40 the sample data, 52,920,000.
    put32(4, whole.size() - 8);
    put32(40, whole.size() - 44);
    std::ofstream(path("long.wav"), std::ios::binary) << whole;
    whole.clear();
    // clear() keeps the capacity, so this asks for the 53 MB to be given back.
    whole.shrink_to_fit();

    // GNU time's -v report goes to standard error, where the peak is looked up below. --plot is
    // included so that drawing the picture has to stay within the limit too.
    const ToolResult result =
        spawn({"/usr/bin/time", "-v", FERROVOX_TOOL_PATH, "render", "--plugin", FERROVOX_PLUGIN_PATH,
               path("long.wav"), path("out.wav"), "--plot", path("out.png"), "-q"},
              0, 0);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string key = "Maximum resident set size (kbytes): ";
    const std::size_t at = result.err.find(key);
    ASSERT_NE(at, std::string::npos) << result.err;
    const long kilobytes = std::stol(result.err.substr(at + key.size()));
    EXPECT_LT(kilobytes, 64 * 1024);
    // 26,460,000 frames: the low peak counts for nothing unless the whole length was rendered.
    EXPECT_EQ(readSound(path("out.wav")).numFrames(), frames);
}

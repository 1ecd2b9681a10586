/*
 * Parses the arguments, locates the plug-in library, writes the generated signal as input.wav and
 * then renders that same signal once for each entry of kDemoPrograms. The library is looked up
 * before the folder is created, so a failed lookup leaves nothing on disk. A single error string
 * is passed to each step in turn, and the first failure ends the run; files written up to then are
 * not removed here.
 */
#include "host/cli/DemoCommand.h"

#include "host/cli/ArgumentReader.h"
#include "host/cli/Console.h"
#include "host/cli/DemoSignal.h"
#include "host/cli/ExitStatus.h"
#include "host/cli/HelpText.h"
#include "host/cli/NameMatcher.h"
#include "host/cli/PluginLocator.h"
#include "host/cli/PluginSession.h"
#include "host/cli/RenderSummary.h"
#include "host/cli/Renderer.h"
#include "host/cli/SoundFile.h"
#include "host/cli/WaveformPlot.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
constexpr const char* kDefaultFolder = "ferrovox-demo";
constexpr double kTailSeconds = 0.5;
// 16-bit PCM WAV is the one sample format every audio player plays.
constexpr SoundFile::Bits kDemoBits = SoundFile::Bits::pcm16;

// Contrasting factory programs: parallel fuzz, warp, a series chain, a bass program and a subtle one.
constexpr const char* kDemoPrograms[] = {"Triple Fuzz", "Warp Factor", "Series - Grindhaus", "Bass 2",
                                         "Tiny 1"};

// "Series - Grindhaus" -> "series-grindhaus"
std::string fileStem(const std::string& name)
{
    std::string stem;
    // The unsigned char matters: std::isalnum and std::tolower have undefined behaviour for
    // negative values, which a plain char can hold for non-ASCII bytes.
    for (unsigned char c : name)
    {
        // In "Series - Grindhaus" the first space adds a dash; the hyphen and second space add
        // none, because the stem already ends in one. Leading punctuation is dropped by the empty
        // test.
        if (std::isalnum(c))
            stem += static_cast<char>(std::tolower(c));
        else if (!stem.empty() && stem.back() != '-')
            stem += '-';
    }
    // A name ending in punctuation leaves one dash behind, removed here; a name without letters or
    // digits gives an empty stem.
    while (!stem.empty() && stem.back() == '-')
        stem.pop_back();
    return stem;
}
} // namespace

int DemoCommand::run(const std::vector<std::string>& arguments)
{
    ArgumentReader reader(arguments);
    std::vector<std::string> positional;
    std::string pluginPath, value;
    while (!reader.done())
    {
        if (reader.flag("--help") || reader.flag("-h"))
        {
            HelpText::print("demo");
            return kExitSuccess;
        }
        // Known options are tried first, so atOption() catches only the unrecognised ones and
        // whatever remains is the folder.
        if (reader.option("--plugin", value))
            pluginPath = value;
        else if (reader.atOption())
            return Console::usage("demo", "unknown option '" + reader.current() + "'");
        else
            positional.push_back(reader.positional());
    }
    if (!reader.error().empty()) return Console::usage("demo", reader.error());
    if (positional.size() > 1) return Console::usage("demo", "demo takes at most one folder");
    const std::filesystem::path folder = positional.empty() ? kDefaultFolder : positional[0];

    std::string error;
    const std::string library = PluginLocator::find(pluginPath, error);
    if (library.empty()) return Console::fail(error);
    std::error_code code;
    // An existing folder is not an error but makes the call return false, so the error code is
    // tested instead of the result.
    std::filesystem::create_directories(folder, code);
    if (code) return Console::fail("cannot create the folder '" + folder.string() + "': " + code.message());

    // The renders below read this buffer, not the file, so the 16-bit rounding of input.wav does
    // not reach them.
    const AudioBuffer input = DemoSignal::make();
    const std::string inputPath = (folder / "input.wav").string();
    if (!SoundFile::write(inputPath, input, kDemoBits, error)) return Console::fail(error);
    std::printf("Demo signal: %s (%.1f s, %.0f Hz stereo)\n\n", inputPath.c_str(), input.seconds(),
                input.sampleRateHz);

    for (const char* programName : kDemoPrograms)
    {
        // A fresh instance per program, as a host would insert the effect anew.
        PluginSession plugin;
        if (!plugin.open(library, error)) return Console::fail(error);
        std::vector<std::string> names;
        for (int p = 0; p < plugin.identity().numPrograms; ++p)
            names.push_back(plugin.programNameIndexed(p));
        // The index comes from the names the opened plug-in reports, so the list above need not
        // know program numbers.
        const NameMatch match = NameMatcher::findProgram(programName, names);
        if (match.index < 0) return Console::fail(match.error);
        plugin.setProgram(match.index);

        RenderSettings settings;
        settings.tailSeconds = kTailSeconds;
        AudioBuffer output;
        RenderReport report;
        if (!Renderer::render(plugin, input, settings, output, report, error)) return Console::fail(error);
        // Index 7 gives "07-" and 123 gives "123-", so files sort by program number up to 99.
        // Eight bytes hold six digits, the dash and the terminator.
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d-", match.index);
        const std::filesystem::path stem =
            folder / (prefix + fileStem(names[static_cast<std::size_t>(match.index)]));
        const std::string heading = "Program " + std::to_string(match.index) + " \"" +
                                    names[static_cast<std::size_t>(match.index)] + "\"";
        // The picture is attempted only once the sound file has been written, so error describes
        // the step that failed.
        if (!SoundFile::write(stem.string() + ".wav", output, kDemoBits, error) ||
            !WaveformPlot::write(stem.string() + ".png", input, output,
                                 "Ferrovox  " + heading + "  (demo signal)", error))
            return Console::fail(error);
        RenderSummary::print(heading, inputPath, stem.string() + ".wav", input, output, report);
        std::printf("\n");
    }
    std::printf("Listen to the files in %s/, or look at the .png pictures beside them.\n",
                folder.string().c_str());
    return kExitSuccess;
}

/*
 * Turns a command line into one complete render. The arguments are first collected into a
 * RenderOptions, then run() checks the target, reads the input, opens and sets up the plug-in,
 * renders, and writes the audio, the picture or both. Each stage needs the result of the ones
 * before it, and the first failure ends the run with its message in `error`. The plot command
 * takes the same path but skips the audio output and uses its second file as the picture.
 */
#include "host/cli/RenderCommand.h"

#include "host/cli/Console.h"
#include "host/cli/ExitStatus.h"
#include "host/cli/HelpText.h"
#include "host/cli/NameMatcher.h"
#include "host/cli/PluginLocator.h"
#include "host/cli/PresetOptions.h"
#include "host/cli/RenderSummary.h"
#include "host/cli/Renderer.h"
#include "host/cli/SoundFile.h"
#include "host/cli/WaveformPlot.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr double kMaxTailSeconds = 60.0;  // the whole render is held in memory

struct RenderOptions
{
    std::string inPath;
    std::string outPath;   // audio (render) or picture (plot)
    std::string plotPath;  // render --plot
    std::string pluginPath;
    SoundFile::Bits bits = SoundFile::Bits::automatic;
    RenderSettings settings;
    PresetOptions preset;
    bool quiet = false;
    bool help = false;
};

// Accepts text that is a number from start to end. The end pointer must reach the terminator, so
// "1.5s" fails, and empty text is refused separately because strtod would leave the pointer on a
// terminator there too. "inf" and "nan" parse but fail the finite test.
bool parseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    // strtod reports overflow through errno but does not clear it on success, so an older ERANGE
    // would reject a good number.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

// Parses the command line; returns an empty text or the usage error.
std::string parse(const std::vector<std::string>& arguments, bool plotOnly, RenderOptions& options)
{
    ArgumentReader reader(arguments);
    std::vector<std::string> positional;
    std::string value;
    while (!reader.done())
    {
        // The order of the tests matters: known options are tried first, then anything that still
        // looks like an option is an error, and what remains is a file name.
        if (reader.flag("--help") || reader.flag("-h"))
            options.help = true;
        else if (reader.flag("--quiet") || reader.flag("-q"))
            options.quiet = true;
        else if (reader.flag("--mono-out"))
            options.settings.monoOut = true;
        else if (reader.option("--plugin", value))
            options.pluginPath = value;
        else if (options.preset.parse(reader))
            continue;
        else if (reader.option("--block", value))
        {
            const long frames = NameMatcher::parseIndex(value);
            // The range is checked while the value is still a long, so the narrowing to int below
            // cannot change it.
            if (frames < 1 || frames > Renderer::kMaxBlockFrames)
                return "--block '" + value + "': expected a whole number of frames from 1 to " +
                       std::to_string(Renderer::kMaxBlockFrames);
            options.settings.blockFrames = static_cast<int>(frames);
        }
        else if (reader.option("--tail", value))
        {
            double seconds = 0.0;
            if (!parseNumber(value, seconds) || seconds < 0.0 || seconds > kMaxTailSeconds)
                return "--tail '" + value + "': expected a number of seconds from 0 to 60";
            options.settings.tailSeconds = seconds;
        }
        else if (!plotOnly && reader.option("--bits", value))
        {
            // The plot command does not match --bits or --plot, so there they fall through to the
            // unknown option error.
            if (value == "16")
                options.bits = SoundFile::Bits::pcm16;
            else if (value == "24")
                options.bits = SoundFile::Bits::pcm24;
            else if (value == "32")
                options.bits = SoundFile::Bits::float32;
            else
                return "--bits '" + value + "': expected 16, 24 or 32";
        }
        else if (!plotOnly && reader.option("--plot", value))
            options.plotPath = value;
        else if (reader.atOption())
            return "unknown option '" + reader.current() + "'";
        else
            positional.push_back(reader.positional());
    }
    // Errors the reader has collected win over --help, while --help wins over the file count, so
    // `render --help` works without any files.
    if (!reader.error().empty())
        return reader.error();
    if (options.help)
        return {};
    if (positional.size() != 2)
        return plotOnly ? "plot needs an input file and a PNG file" : "render needs an input file and an output file";
    options.inPath = positional[0];
    options.outPath = positional[1];
    return {};
}

// Builds text such as: Program 3 "Name" with 2 parameters set. The number is read back from the
// plug-in, so it reflects the program after the presets were applied. The count is that of the
// --set options, so setting one parameter twice counts as two.
std::string heading(PluginSession& plugin, const PresetOptions& preset)
{
    std::string text = "Program " + std::to_string(plugin.getProgram()) + " \"" + plugin.programName() + "\"";
    if (const std::size_t changes = preset.settings.size(); changes > 0)
        text += " with " + std::to_string(changes) + (changes == 1 ? " parameter" : " parameters") + " set";
    return text;
}
}  // namespace

int RenderCommand::run(const std::vector<std::string>& arguments, bool plotOnly)
{
    const char* command = plotOnly ? "plot" : "render";
    RenderOptions options;
    if (const std::string error = parse(arguments, plotOnly, options); !error.empty())
        return Console::usage(command, error);
    if (options.help)
    {
        HelpText::print(command);
        return kExitSuccess;
    }
    std::string error;
    // Comes before reading and rendering, so a bad extension or folder costs no waiting. The
    // picture path has no such early check.
    if (!plotOnly && !SoundFile::checkWritable(options.outPath, options.bits, error))
        return Console::fail(error);

    AudioBuffer input;
    if (!SoundFile::read(options.inPath, input, error))
        return Console::fail(error);
    const std::string pluginPath = PluginLocator::find(options.pluginPath, error);
    PluginSession plugin;
    // Short-circuit evaluation keeps the order: nothing is opened without a path, and presets go
    // only into a plug-in that opened. Whichever step fails leaves its own message in `error`.
    if (pluginPath.empty() || !plugin.open(pluginPath, error) || !options.preset.apply(plugin, error))
        return Console::fail(error);

    AudioBuffer output;
    RenderReport report;
    options.settings.showProgress = !options.quiet;
    if (!Renderer::render(plugin, input, options.settings, output, report, error))
        return Console::fail(error);
    if (!plotOnly && !SoundFile::write(options.outPath, output, options.bits, error))
        return Console::fail(error);
    // For plot the second file is the picture; for render it is the --plot path, where empty means
    // no picture.
    const std::string& picturePath = plotOnly ? options.outPath : options.plotPath;
    const std::string title = "Ferrovox  " + heading(plugin, options.preset) + "  " + options.inPath;
    // The audio is already on disk here, so a failed picture gives a failing exit status but
    // leaves the sound file in place.
    if (!picturePath.empty() && !WaveformPlot::write(picturePath, input, output, title, error))
        return Console::fail(error);
    // An empty output path makes the summary leave out its "out" line, since plot writes no audio.
    if (!options.quiet)
        RenderSummary::print(heading(plugin, options.preset), options.inPath, plotOnly ? std::string() : options.outPath, input,
                             output, report);
    return kExitSuccess;
}

/*
 * Runs the render and plot commands from argument list to exit status. The arguments are parsed
 * into RenderOptions, the paths are checked against each other, the plug-in is located, and only
 * then does RenderJob start, so a usage error leaves all files untouched. Without --out-dir there
 * is one job; with it, each input gets its own job and a failed file does not stop the rest. The
 * helpers return an error text, empty for success, and run() turns it into a message and a status.
 */
#include "host/cli/RenderCommand.h"

#include "host/cli/Console.h"
#include "host/cli/ExitStatus.h"
#include "host/cli/HelpText.h"
#include "host/cli/Interrupt.h"
#include "host/cli/NameMatcher.h"
#include "host/cli/OutputSafety.h"
#include "host/cli/PluginLocator.h"
#include "host/cli/RenderJob.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
// The message for a bad --tail spells out this limit as "60", so both must change together.
constexpr double kMaxTailSeconds = 60.0;

// Everything the command line decides. The job part is handed to each RenderJob unchanged, while
// the paths outside it are resolved here first.
struct RenderOptions
{
    std::vector<std::string> inputs;
    std::string outPath;  // audio (render) or picture (plot); empty with --out-dir
    std::string outDir;   // render IN... --out-dir DIR
    std::string plotPath; // render --plot
    std::string pluginPath;
    RenderJobOptions job;
    bool help = false;
};

bool parseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "2.5s" stops at the "s" and is refused. strtod also reads
    // "inf" and "nan", which isfinite rejects.
    return !text.empty() && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

// Reads the options only render has; returns false if the argument is none of them.
bool parseRenderOption(ArgumentReader& reader, RenderOptions& options, std::string& error)
{
    std::string value;
    if (reader.option("--bits", value))
    {
        // A bad value still counts as a recognised option: the function returns true with `error`
        // set, and that ends the loop in parse().
        if (!OutputFormat::parseBits(value, options.job.bits))
            error = "--bits '" + value + "': expected 16, 24, 32 or float";
    }
    else if (reader.option("--type", value))
    {
        if (!OutputFormat::parseType(value, options.job.container))
            error = "--type '" + value + "': expected wav, flac, aiff or ogg";
    }
    else if (reader.option("--plot", value))
        options.plotPath = value;
    else if (reader.option("--out-dir", value) || reader.option("-o", value))
        options.outDir = value;
    else if (reader.flag("--strict"))
        options.job.strict = true;
    else
        return false;
    return true;
}

// Parses the command line; returns an empty text or the usage error.
std::string parse(const std::vector<std::string>& arguments, bool plotOnly, RenderOptions& options)
{
    ArgumentReader reader(arguments);
    std::vector<std::string> positional;
    std::string value, error;
    // Each pass tries the argument against one option after another, and a reader call that
    // matches consumes it. Anything that still looks like an option after that is unknown, and the
    // rest are file names. For plot the render-only options are not tried, so "plot --strict" ends
    // as an unknown option.
    while (!reader.done() && error.empty())
    {
        if (reader.flag("--help") || reader.flag("-h"))
            options.help = true;
        else if (reader.flag("--quiet") || reader.flag("-q"))
            options.job.quiet = true;
        else if (reader.flag("--no-clobber") || reader.flag("-n"))
            options.job.noClobber = true;
        else if (reader.flag("--mono-out"))
            options.job.settings.monoOut = true;
        else if (reader.option("--plugin", value))
            options.pluginPath = value;
        else if (options.job.preset.parse(reader))
            continue;
        else if (reader.option("--block", value))
        {
            const long frames = NameMatcher::parseIndex(value);
            // The range is checked while the value is still a long, before it is narrowed to int
            // below.
            if (frames < 1 || frames > Renderer::kMaxBlockFrames)
                return "--block '" + value + "': expected a whole number of frames from 1 to " +
                       std::to_string(Renderer::kMaxBlockFrames);
            options.job.settings.blockFrames = static_cast<int>(frames);
        }
        else if (reader.option("--tail", value))
        {
            double seconds = 0.0;
            // Both ends are allowed, so "--tail 0" is valid and stores a tail of zero seconds.
            if (!parseNumber(value, seconds) || seconds < 0.0 || seconds > kMaxTailSeconds)
                return "--tail '" + value + "': expected a number of seconds from 0 to 60";
            options.job.settings.tailSeconds = seconds;
        }
        else if (!plotOnly && parseRenderOption(reader, options, error))
            continue;
        else if (reader.atOption())
            return "unknown option '" + reader.current() + "'";
        else
            positional.push_back(reader.positional());
    }
    if (!error.empty()) return error;
    // The reader keeps errors of its own, which have to be asked for once the loop is over.
    if (!reader.error().empty()) return reader.error();
    // Help needs no file names, so it returns before they are counted. An error found above still
    // takes precedence over --help.
    if (options.help) return {};
    if (!options.outDir.empty())
    {
        // In a batch every positional argument is an input, so "a.wav b.wav" means two renders
        // here, whereas without --out-dir the second would be the output.
        if (positional.empty()) return "render --out-dir needs at least one input file";
        if (!options.plotPath.empty()) return "--plot draws one render; it does not go with --out-dir";
        options.inputs = positional;
        return {};
    }
    if (positional.size() != 2)
        return plotOnly ? "plot needs an input file and a PNG file"
                        : "render needs an input file and an output file";
    options.inputs = {positional[0]};
    options.outPath = positional[1];
    return {};
}

// The output of an input in the batch folder: its own name, with the extension of --type if given.
std::string batchOutput(const std::string& input, const std::string& folder, int container)
{
    std::filesystem::path name = std::filesystem::path(input).filename();
    // The name changes only if its extension means another container. With --type aiff, "a.aif"
    // keeps its name and "a.wav" becomes "a.aiff"; without --type every name stays as it is.
    if (container != 0 && OutputFormat::containerOf(name.string()) != container)
        for (const char* extension : {".wav", ".flac", ".aiff", ".ogg"})
            if (OutputFormat::containerOf(extension) == container) name.replace_extension(extension);
    return (std::filesystem::path(folder) / name).string();
}

// Checks every output against every input before anything is read; returns the usage error or empty.
std::string checkPaths(const RenderOptions& options, bool plotOnly, std::vector<std::string>& outputs)
{
    OutputSafety safety;
    // All inputs are registered before the first output is claimed. Otherwise the output of an
    // early file in a batch could overwrite an input that comes later in the list.
    for (const std::string& input : options.inputs)
        safety.addInput(input);
    // Bank and program files are read too, so an output must not replace them either.
    for (const std::string& file : {options.job.preset.bankPath, options.job.preset.programPath})
        if (!file.empty()) safety.addInput(file);
    std::string error;
    if (options.outDir.empty())
    {
        outputs = {options.outPath};
        error =
            safety.claimOutput(options.outPath, plotOnly ? ".png" : "", plotOnly ? "plot output" : "output");
        // Claimed second, so the picture is also compared with the audio output.
        if (error.empty() && !options.plotPath.empty())
            error = safety.claimOutput(options.plotPath, ".png", "--plot");
        return error;
    }
    for (const std::string& input : options.inputs)
    {
        if (input == "-") return "render --out-dir takes files, not standard input";
        // One output is added per input in the same order; run() pairs the two lists by index.
        outputs.push_back(batchOutput(input, options.outDir, options.job.container));
        // Folders are dropped from the names, so "x/a.wav" and "y/a.wav" would both become "a.wav"
        // in the batch folder. The second claim refuses that before the first file is rendered.
        if (error = safety.claimOutput(outputs.back(), "", "output"); !error.empty()) return error;
    }
    return {};
}
} // namespace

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
    std::vector<std::string> outputs;
    if (const std::string error = checkPaths(options, plotOnly, outputs); !error.empty())
        return Console::usage(command, error);

    std::string error;
    // An empty path means that nothing usable was found, and `error` then says where it was looked
    // for.
    options.job.pluginLibrary = PluginLocator::find(options.pluginPath, error);
    if (options.job.pluginLibrary.empty()) return Console::fail(error);
    if (options.outDir.empty())
        return plotOnly ? RenderJob::run(options.inputs[0], "", options.outPath, options.job)
                        : RenderJob::run(options.inputs[0], options.outPath, options.plotPath, options.job);

    std::error_code code;
    // The folder has to exist already, as it is not created here. The error_code overload makes a
    // failed query count as "not a folder" instead of throwing.
    if (!std::filesystem::is_directory(options.outDir, code))
        return Console::fail("cannot write into '" + options.outDir + "': not a folder");
    options.job.oneLine = true;
    std::size_t rendered = 0;
    for (std::size_t i = 0; i < options.inputs.size(); ++i)
    {
        const int status = RenderJob::run(options.inputs[i], outputs[i], "", options.job);
        // Asked after each file, so an interrupt ends the whole batch with its own exit status and
        // not just the current render. The summary is skipped then.
        if (Interrupt::requested()) return Interrupt::exitStatus();
        // The comparison adds 1 for a success and 0 for a failure, and the loop goes on either
        // way.
        rendered += status == kExitSuccess;
    }
    // --quiet drops only the summary. With one failure among three files the line reads "Rendered
    // 2 of 3 files" and the status is kExitFailure, so a script can rely on the status alone.
    if (!options.job.quiet)
        std::printf("Rendered %zu of %zu files into %s\n", rendered, options.inputs.size(),
                    options.outDir.c_str());
    return rendered == options.inputs.size() ? kExitSuccess : kExitFailure;
}

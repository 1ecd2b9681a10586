/*
 * Carries one input through opening, rendering and writing; each failure in run leaves through
 * failure(), which prints the message and picks the exit status. The cheap checks come first:
 * output name and folder, existing targets, then the input, the plug-in and the output files.
 * Callbacks join the reader and writer to Renderer::stream, while two SignalSummary objects gather
 * levels and picture data from the passing blocks. Audio and picture are both completed before
 * either is committed.
 */
#include "host/cli/RenderJob.h"

#include "host/cli/Console.h"
#include "host/cli/ExitStatus.h"
#include "host/cli/Interrupt.h"
#include "host/cli/OutputSafety.h"
#include "host/cli/RenderSummary.h"
#include "host/cli/SoundReader.h"
#include "host/cli/SoundWriter.h"
#include "host/cli/WaveformPlot.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace
{
// Counts the entries in preset.settings and adds the suffix only when there are some, so one
// setting gives "Program 3 "Name" with 1 parameter set".
std::string heading(PluginSession& plugin, const PresetOptions& preset)
{
    std::string text = "Program " + std::to_string(plugin.getProgram()) + " \"" + plugin.programName() + "\"";
    if (const std::size_t changes = preset.settings.size(); changes > 0)
        text += " with " + std::to_string(changes) + (changes == 1 ? " parameter" : " parameters") + " set";
    return text;
}

// An interrupt outranks the error at hand: once one was requested, the status is the interrupt's,
// whatever message was printed.
int failure(const std::string& error)
{
    Console::fail(error);
    return Interrupt::requested() ? Interrupt::exitStatus() : kExitFailure;
}

std::string exists(const std::string& path)
{
    return "'" + path + "' exists (not replaced: --no-clobber)";
}
} // namespace

bool RenderJob::checkOutput(const std::string& outPath, const RenderJobOptions& options, std::string& error)
{
    // No audio and standard output have no folder to test; for "-", run still has the container
    // checked when it chooses the format.
    if (outPath.empty() || outPath == "-") return true;
    // The sample format follows the input once it is open; any input format checks the container.
    if (OutputFormat::choose(outPath, options.container, options.bits, 0, error) == 0) return false;
    // Find out before a long render that its result could not be written.
    const std::size_t slash = outPath.find_last_of('/');
    // "out.wav" gives ".", "/out.wav" gives "/" and "takes/out.wav" gives "takes". The root needs
    // its own case because cutting at position 0 would leave an empty name.
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : outPath.substr(0, slash));
    if (access(folder.c_str(), W_OK) != 0)
    {
        error = "cannot write '" + outPath + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

int RenderJob::run(const std::string& inPath, const std::string& outPath, const std::string& plotPath,
                   const RenderJobOptions& options)
{
    std::string error;
    if (!checkOutput(outPath, options, error)) return failure(error);
    for (const std::string& path : {outPath, plotPath})
        if (options.noClobber && OutputSafety::exists(path)) return failure(exists(path));

    SoundReader reader;
    if (!reader.open(inPath, error)) return failure(error);
    const std::string inName = inPath == "-" ? "standard input" : inPath;
    const std::string truncation = "'" + inName + "' ends early: its header declares " +
                                   std::to_string(reader.declaredFrames()) + " frames, ";
    // The strict check stands before the plug-in is loaded and before any output is created, so a
    // refused input leaves nothing behind.
    if (options.strict && reader.isTruncated())
        return failure(truncation + std::to_string(reader.frames()) + " are there (--strict)");

    PluginSession plugin;
    if (!plugin.open(options.pluginLibrary, error) || !options.preset.apply(plugin, error))
        return failure(error);

    const std::size_t outChannels = Renderer::outputChannels(options.settings);
    std::unique_ptr<SoundWriter> writer;
    if (!outPath.empty())
    {
        const int format =
            OutputFormat::choose(outPath, options.container, options.bits, reader.format(), error);
        writer = std::make_unique<SoundWriter>(outPath, options.noClobber);
        // A format of 0 means choose has already filled error; testing it first keeps open from
        // being called with it.
        if (format == 0 || !writer->open(format, outChannels, reader.sampleRateHz(), error))
            return failure(error);
    }
    OutputFile picture(plotPath, options.noClobber);
    if (!plotPath.empty() && !picture.create(error)) return failure(error);

    RenderStream stream;
    stream.numInputChannels = reader.numChannels();
    stream.sampleRateHz = reader.sampleRateHz();
    stream.expectedInputFrames = reader.frames();
    stream.read = [&reader](float* const* channels, std::size_t frames)
    { return reader.read(channels, frames); };
    // With only a picture wanted, stream.write stays empty; the renderer then skips the sink but
    // still feeds the output summary.
    if (writer)
        stream.write = [&writer](const float* const* channels, std::size_t frames, std::string& message)
        { return writer->write(channels, frames, message); };
    // Input and output share one time axis that includes the tail, so their pictures line up:
    // 44100 frames at 44100 Hz with a 0.5 s tail give 66150.
    const std::size_t axis = reader.frames() + Renderer::tailFrames(options.settings, reader.sampleRateHz());
    const int columns = plotPath.empty() ? 0 : WaveformPlot::kColumns;
    SignalSummary input(reader.numChannels(), reader.sampleRateHz(), axis, columns);
    SignalSummary output(outChannels, reader.sampleRateHz(), axis, columns);
    RenderSettings settings = options.settings;
    settings.showProgress = !options.quiet && !options.oneLine;
    RenderReport report;
    if (!Renderer::stream(plugin, stream, settings, input, output, report, error)) return failure(error);
    // The read callback returns only a count, so a read error looks to the renderer like the end
    // of the input. It has to be asked for here, before a shortened result is finished and
    // committed.
    if (!reader.error().empty()) return failure(reader.error());

    const std::string title = "Ferrovox  " + heading(plugin, options.preset) + "  " + inName;
    // Finishing the audio and drawing the picture can still fail, so both come before the first
    // commit.
    if ((writer && !writer->finish(error)) ||
        (!plotPath.empty() && !WaveformPlot::draw(picture, input, output, title, error)))
        return failure(error);
    if ((writer && !writer->commit(error)) || (!plotPath.empty() && !picture.commit(error)))
        return failure(error);

    if (reader.isTruncated())
        std::fprintf(stderr, "ferrovox: warning: %s%zu were read\n", truncation.c_str(), report.inputFrames);
    // With the audio on standard output, the summary goes to standard error.
    std::FILE* to = outPath == "-" || plotPath == "-" ? stderr : stdout;
    const std::string outName = outPath == "-" ? "standard output" : outPath;
    if (options.oneLine && !options.quiet)
        RenderSummary::printLine(to, inName, outName, output, report);
    else if (!options.quiet && !options.oneLine)
        RenderSummary::print(to, heading(plugin, options.preset), inName, outName, input, output, report);
    return kExitSuccess;
}

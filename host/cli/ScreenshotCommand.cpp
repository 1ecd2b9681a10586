/*
 * Draws the plug-in's editor into a PNG file without opening a window. run parses and checks the
 * arguments, then lets a PluginSession work out the program and parameter values and copies them
 * into a Ferrovox instance of its own, whose editor makes the picture. playDemo feeds that
 * instance sound so the meters move, and writePng saves the editor's image. The order matters:
 * settings and zoom before the editor opens, sound before the last drawing, and saving before the
 * editor closes.
 */
#include "host/cli/ScreenshotCommand.h"

#include "editor/zunEditor.h"
#include "host/cli/Console.h"
#include "host/cli/DemoSignal.h"
#include "host/cli/ExitStatus.h"
#include "host/cli/OutputSafety.h"
#include "host/cli/PluginLocator.h"
#include "host/cli/PresetOptions.h"
#include "shell/Ferrovox.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
// The index range 0-25 is written out here and again in the error message in run, so a change to
// the parameters has to reach both.
constexpr const char* kHelp = R"(Usage: ferrovox screenshot OUT.png [OPTION]...
Draw the plug-in's editor into a PNG image of 610 x 335 pixels (1220 x 670 at zoom 2),
exactly as its window shows it, without a display. The band meters show a short render of
the demo signal.

Options:
      --program N|NAME   the factory program to show (default 0)
      --fxb FILE.fxb     load a bank first; --fxp FILE.fxp loads a program
      --set PARAM=VALUE  set a parameter (repeatable), as render does
      --learn INDEX      outline the control of parameter INDEX (0-25) as MIDI
                         learn does while it waits for a controller
      --zoom 1|2         the editor's zoom (default 1), as a host's scale factor sets it
      --plugin PATH      the plug-in whose parameter names and values are used
)";

/// Seconds of the demo signal rendered before the picture: up to the second kick, when every band
/// has a level to show.
constexpr double kRenderSeconds = 0.52;
// Both the size of each buffer in playDemo and the number of frames between two editor idles.
constexpr int kBlockFrames = 512;

// Answers the version question with 2400, which stands for VST 2.4, and everything else with 0, so
// other requests from the plug-in have no effect.
intptr_t quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

/// Renders the start of the demo signal through the instance, with an editor idle after every block,
/// as a host with its editor open does.
void playDemo(Ferrovox& plugin, zunEditor& editor)
{
    const AudioBuffer signal = DemoSignal::make();
    // Rate and block size are set before resume, as VST hosts do while a plug-in is switched off.
    plugin.setSampleRate(static_cast<float>(signal.sampleRateHz));
    plugin.setBlockSize(kBlockFrames);
    plugin.resume();
    const auto frames =
        std::min(signal.numFrames(), static_cast<size_t>(kRenderSeconds * signal.sampleRateHz));
    std::vector<float> left(kBlockFrames), right(kBlockFrames), outLeft(kBlockFrames), outRight(kBlockFrames);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    // Only whole blocks are played. At 44100 Hz, 0.52 s is about 22932 frames, which makes 44
    // blocks or 22528 frames; the rest is left out.
    for (size_t start = 0; start + kBlockFrames <= frames; start += kBlockFrames)
    {
        std::copy_n(signal.channels[0].begin() + static_cast<long>(start), kBlockFrames, left.begin());
        // The last channel is the right one in a stereo signal and the only one in a mono signal,
        // so mono feeds both inputs.
        std::copy_n(signal.channels.back().begin() + static_cast<long>(start), kBlockFrames, right.begin());
        plugin.processReplacing(inputs, outputs, kBlockFrames);
        editor.renderOffscreen();
    }
}

bool writePng(const CPixelImage& image, const std::string& path, std::string& error)
{
    // The surface uses the image's pixels in place, so the image must outlive it, and the pixels
    // must have cairo's ARGB32 layout. The cast only satisfies the C interface; writing a PNG
    // reads the pixels.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(image.data())), CAIRO_FORMAT_ARGB32,
        image.width(), image.height(), image.stride());
    // If the surface could not be created, cairo returns one in an error state and this call
    // reports it, so one status covers both steps.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status == CAIRO_STATUS_SUCCESS) return true;
    error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
}
} // namespace

int ScreenshotCommand::run(const std::vector<std::string>& arguments)
{
    constexpr const char* command = "screenshot";
    ArgumentReader reader(arguments);
    PresetOptions preset;
    std::vector<std::string> positional;
    std::string pluginPath, learnText, zoomText = "1", value;
    while (!reader.done())
    {
        // Help ends the command as soon as it is met, before the remaining arguments are looked
        // at.
        if (reader.flag("--help") || reader.flag("-h"))
        {
            std::fputs(kHelp, stdout);
            return kExitSuccess;
        }
        // The command's own options are tried first, then the preset's. What still looks like an
        // option after that is unknown, and the rest are file names.
        if (reader.option("--plugin", value))
            pluginPath = value;
        else if (reader.option("--learn", value))
            learnText = value;
        else if (reader.option("--zoom", value))
            zoomText = value;
        else if (preset.parse(reader))
            continue;
        else if (reader.atOption())
            return Console::usage(command, "unknown option '" + reader.current() + "'");
        else
            positional.push_back(reader.positional());
    }
    if (!reader.error().empty()) return Console::usage(command, reader.error());
    if (positional.size() != 1) return Console::usage(command, "screenshot needs one file name");
    OutputSafety safety;
    // The files to be read are registered before the output is claimed, so the claim can be judged
    // against them.
    for (const std::string& file : {preset.bankPath, preset.programPath})
        if (!file.empty()) safety.addInput(file);
    if (const std::string unsafe = safety.claimOutput(positional[0], ".png", "screenshot output");
        !unsafe.empty())
        return Console::usage(command, unsafe);
    // -1 means that no control is to be outlined.
    int learnIndex = -1;
    if (!learnText.empty())
    {
        size_t used = 0;
        try
        {
            learnIndex = std::stoi(learnText, &used);
        }
        catch (...)
        {
            // Text that is no number, or one too large for int, makes stoi throw. learnText is not
            // empty here, so 0 cannot equal its length and the test below refuses it; "12x" fails
            // the same test with 2 of 3 characters used.
            used = 0;
        }
        if (used != learnText.size() || !isParameterIndex(learnIndex))
            return Console::usage(command, "--learn takes a parameter index 0-25, not '" + learnText + "'");
    }

    // Accepting just these two one-character texts is what lets the zoom be computed from the
    // first character below.
    if (zoomText != "1" && zoomText != "2")
        return Console::usage(command, "--zoom takes 1 or 2, not '" + zoomText + "'");

    // The program and settings are resolved by the plug-in as a host sets them, then copied over.
    std::string error;
    const std::string library = PluginLocator::find(pluginPath, error);
    PluginSession session;
    if (library.empty() || !session.open(library, error) || !preset.apply(session, error))
        return Console::fail(error);
    auto plugin = std::make_unique<Ferrovox>(quietHost);
    // The program comes first because choosing one brings its own values, which would replace
    // parameters copied before it.
    plugin->setProgram(session.getProgram());
    for (int i = 0; i < kNumParameters; ++i)
        plugin->setParameter(i, session.getParameter(i));

    auto& editor = static_cast<zunEditor&>(*plugin->getEditor());
    // The tool is the host here: its zoom rules over the user's saved choice.
    editor.setHostScaleFactor(static_cast<float>(zoomText[0] - '0'));
    if (!editor.openOffscreen()) return Console::fail("the editor could not be drawn");
    // Learning is switched on after the editor opens and before the demo plays, so the outline is
    // there for the final drawing.
    if (learnIndex >= 0) plugin->learnToggle(learnIndex);
    playDemo(*plugin, editor);
    // The meters set by the last idle are drawn by the next.
    editor.renderOffscreen();
    // The image belongs to the editor, so it is saved before close; the result is kept so that the
    // editor is closed on failure too.
    const bool written = writePng(editor.image(), positional[0], error);
    editor.close();
    if (!written) return Console::fail(error);
    std::printf("Wrote the editor of program %d \"%s\" to %s\n", session.getProgram(),
                session.programNameIndexed(session.getProgram()).c_str(), positional[0].c_str());
    return kExitSuccess;
}

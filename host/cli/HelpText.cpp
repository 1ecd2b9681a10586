#include "host/cli/HelpText.h"

#include "host/cli/PluginLocator.h"

#include <cstdio>

namespace
{
constexpr const char* kToolHelp = R"(Usage: ferrovox COMMAND [OPTION]... [ARGUMENT]...
Render audio through the Ferrovox three-band distortion plug-in, and show, save and
load its programs. The tool loads the built Ferrovox.so and drives it through the
VST 2.4 interface exactly as a host does.

Commands:
  render IN OUT                process an audio file through the plug-in
  demo [DIR]                   render a built-in test signal through five
                               contrasting factory programs (the quickest listen)
  info                         show the identity, parameters and programs
  plot IN OUT.png              draw the waveforms and spectra of a render
  export-program N FILE.fxp    save one program as a VST program file
  export-bank FILE.fxb         save all 64 programs as a VST bank file
  screenshot OUT.png           draw the editor into a PNG image, no display needed

Options:
  -h, --help       show this help, or a command's help after its name, and exit
      --version    show the tool's version and exit
      --plugin PATH
                   load the plug-in from PATH (accepted by every command)

The plug-in is looked for in this order: the --plugin option; the FERROVOX_PLUGIN
environment variable; the Ferrovox.so of the build tree the tool was built in%s;
~/.vst/Ferrovox.so.

Exit status: 0 on success, 1 when a file, a value or the plug-in cannot be used,
2 when the command line is wrong.

Examples:
  ferrovox demo
  ferrovox render guitar.wav guitar-crunch.wav --program "Guitar 2" --tail 1
  ferrovox info --program "Synth 1"

Run 'ferrovox COMMAND --help' for the options of a command.
)";

constexpr const char* kPresetOptions = R"(Choosing the sound (applied in this order, whatever the order given):
      --fxb FILE         load a bank file into all 64 programs; its current
                         program becomes current (program 0 if it does not say)
      --program N|NAME   select program N (0..63) or a program by name; case does
                         not matter, and a part that only one name contains is
                         enough ("grind" selects "Series - Grindhaus")
      --fxp FILE         load a program file into the current program
      --set PARAM=VALUE  set a parameter to the normalised VALUE (0..1); PARAM is
                         an index, a short name or a long name, with case, spaces
                         and dashes ignored ("Input=0.6", "filtfreq=0.25");
                         may be repeated
)";

constexpr const char* kProcessingOptions = R"(Processing:
      --block N          frames per processing call, 1..65536 (default 512)
      --tail SECONDS     also process SECONDS (0..60) of silence after the
                         input, so resonances ring out (default 0)
      --mono-out         report output 1 as unconnected and keep one channel
)";

constexpr const char* kCommonOptions = R"(      --plugin PATH      load the plug-in from PATH
  -h, --help             show this help and exit
)";

constexpr const char* kRenderHelp = R"(Usage: ferrovox render IN OUT [OPTION]...
Process the audio file IN through Ferrovox and write the result to OUT.

IN may be WAV, AIFF, FLAC or Ogg (any file libsndfile reads), mono or stereo,
at any sample rate; the plug-in runs at the file's rate. A mono file feeds the
plug-in's input 0 and input 1 is reported unconnected, as VST hosts do. The
format of OUT follows its extension: .wav, .aif or .aiff, .flac, .ogg. OUT is
written to a temporary file beside it and renamed only when the render has
succeeded, so a failed run leaves no broken file.

)";

constexpr const char* kRenderOutputOptions = R"(Output:
      --bits 16|24|32    16- or 24-bit integer or 32-bit float samples (default
                         32-bit float; FLAC 24-bit; Ogg Vorbis takes no --bits)
      --plot FILE.png    also draw the input and output waveforms and spectra
  -q, --quiet            print no summary
)";

constexpr const char* kRenderTrailer = R"(
The summary on standard output gives the peak and RMS level of every input and
output channel in dBFS, the share of output samples on the +-1 limit, the time
taken and the multiple of real time. While a render takes longer than a second,
a progress bar is shown on standard error if that is a terminal.

Examples:
  ferrovox render drums.wav drums-fuzz.wav --program "Triple Fuzz"
  ferrovox render bass.flac bass-out.flac --program 51 --set "Lo Gain=0.6" --tail 2
  ferrovox render voice.wav voice.wav --fxp my-sound.fxp --mono-out --bits 24
)";

constexpr const char* kPlotHelp = R"(Usage: ferrovox plot IN OUT.png [OPTION]...
Process the audio file IN through Ferrovox, as 'ferrovox render' does, and draw
one PNG picture: the input and output waveforms on one time axis, and both
magnitude spectra on a logarithmic frequency axis in dB. No audio is written.

)";

constexpr const char* kPlotTrailer = R"(  -q, --quiet            print no summary

Example:
  ferrovox plot guitar.wav guitar-synth1.png --program "Synth 1"
)";

constexpr const char* kDemoHelp = R"(Usage: ferrovox demo [DIR] [OPTION]...
Synthesise a built-in test signal (four seconds of a plucked bass line, a
strummed chord, a kick drum and a hand-clap, 48 kHz stereo) and render it
through five contrasting factory programs. Writes into DIR (default
./ferrovox-demo/, created if missing) the signal as input.wav and, per program,
a 16-bit WAV file that any audio player plays and a PNG picture of waveforms
and spectra, and prints the summary of every render.

Options:
)";

constexpr const char* kInfoHelp = R"(Usage: ferrovox info [OPTION]...
Show what a host sees of the plug-in: its identity, its 26 parameters (index,
short name, long name, normalised value, display text and unit) and the names of
its 64 programs. The options below choose the state shown.

)";

constexpr const char* kExportProgramHelp = R"(Usage: ferrovox export-program N|NAME FILE.fxp [OPTION]...
Save program N (0..63, or a program name as --program takes it) as a VST program
file with a parameter list, as the plug-in holds it. With --fxb the program is
taken from that bank; --set changes values before saving.

Options:
      --fxb FILE         load a bank file first
      --set PARAM=VALUE  change a parameter of the program first; may be repeated
)";

constexpr const char* kExportBankHelp = R"(Usage: ferrovox export-bank FILE.fxb [OPTION]...
Save all 64 programs, as the plug-in holds them, as a VST bank file with
parameter lists. Without options these are the factory programs; --fxb, --fxp
and --set change them first (--set and --fxp act on the current program, chosen
with --program).

)";

void printWithPluginPath(const char* format)
{
    const std::string path = PluginLocator::buildTreePath();
    const std::string where = path.empty() ? std::string() : " (" + path + ")";
    std::printf(format, where.c_str());
}
}  // namespace

void HelpText::print(const std::string& command)
{
    if (command == "render")
        std::printf("%s%s\n%s\n%s%s%s", kRenderHelp, kPresetOptions, kProcessingOptions, kRenderOutputOptions,
                    kCommonOptions, kRenderTrailer);
    else if (command == "plot")
        std::printf("%s%s\n%s%s%s", kPlotHelp, kPresetOptions, kProcessingOptions, kCommonOptions, kPlotTrailer);
    else if (command == "demo")
        std::printf("%s%s", kDemoHelp, kCommonOptions);
    else if (command == "info")
        std::printf("%s%s\n%s", kInfoHelp, kPresetOptions, kCommonOptions);
    else if (command == "export-program")
        std::printf("%s%s", kExportProgramHelp, kCommonOptions);
    else if (command == "export-bank")
        std::printf("%s%s\n%s", kExportBankHelp, kPresetOptions, kCommonOptions);
    else
        printWithPluginPath(kToolHelp);
}

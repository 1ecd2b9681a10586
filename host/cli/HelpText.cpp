/*
 * Holds the help of the tool and its commands as raw string blocks and prints the ones a command
 * needs on standard output. Option blocks that several commands share exist once; the formats in
 * print join them and add blank lines between some sections. Option descriptions in the command
 * blocks start 25 columns in, so joined lists line up. The tool's own help is different: it is
 * itself a format string, filled with the plug-in path of the build tree.
 */
#include "host/cli/HelpText.h"

#include "host/cli/PluginLocator.h"

#include <cstdio>

namespace
{
// Used as a printf format, so its single %s must stay and a literal percent sign would have to be
// doubled. No space stands before the %s because the inserted text brings its own. The statuses
// 130 and 143 agree with Interrupt::exitStatus: 128 + 2 and 128 + 15.
constexpr const char* kToolHelp = R"(Usage: ferrovox COMMAND [OPTION]... [ARGUMENT]...
Render audio through the Ferrovox three-band distortion plug-in, and show, save and
load its programs. The tool loads the built Ferrovox.so and drives it through the
VST 2.4 interface exactly as a host does.

Commands:
  render IN OUT                process an audio file through the plug-in
  render IN... -o DIR          process several files into a folder
  demo [DIR]                   render a built-in test signal through five
                               contrasting factory programs (the quickest listen)
  info                         show the identity, parameters and programs
  plot IN OUT.png              draw the waveforms and spectra of a render
  export-program N FILE.fxp    save one program as a VST program file
  export-bank FILE.fxb         save all 64 programs as a VST bank file
  curves OUT.png               draw each engine's transfer curve and spectrum
  screenshot OUT.png           draw the editor into a PNG image, no display needed

Options:
  -h, --help       show this help, or a command's help after its name, and exit
      --version    show the tool's version and exit
      --plugin PATH
                   load the plug-in from PATH (accepted by every command)

The plug-in is looked for in this order: the --plugin option; the FERROVOX_PLUGIN
environment variable; the Ferrovox.so of the build tree the tool was built in%s;
~/.vst/Ferrovox.so.

No command writes over one of its own input files, and outputs appear only
when the whole command has succeeded.

Exit status: 0 on success, 1 when a file, a value or the plug-in cannot be used,
2 when the command line is wrong, 130 when interrupted (143 when terminated).

Examples:
  ferrovox demo
  ferrovox render guitar.wav guitar-crunch.wav --program "Guitar 2" --tail 1
  ferrovox info --program "Synth 1"

Run 'ferrovox COMMAND --help' for the options of a command.
)";

// Goes to printf as an argument, not as a format, so the bare percent sign in "X%" prints as it
// stands. The entries are listed in the order they are applied: --set adjusts what --fxp has
// loaded. The name rules here describe NameMatcher and must change together with it.
constexpr const char* kPresetOptions =
    R"(Choosing the sound (applied in this order, whatever the order given):
      --fxb FILE         load a bank file into all 64 programs; its current
                         program becomes current (program 0 if it does not say)
  -p, --program N|NAME   select program N (0..63) or a program by name; case does
                         not matter, and a part that only one name contains is
                         enough ("grind" selects "Series - Grindhaus")
      --fxp FILE         load a program file into the current program
  -s, --set PARAM=VALUE  set a parameter to VALUE as its display shows it; PARAM
                         is an index, a short name or a long name, with case,
                         spaces and dashes ignored; may be repeated. VALUE is
                         an engine name for the types ("Lo Type=Fuzz"), Multi or
                         Series for the mode, On or Off for the band switches,
                         else a number with or without the unit
                         ("FiltFreq=1000Hz", "Input=-3dB", "Lo XOver=0.4kHz",
                         "HiKnob 1=0.25"); n:X sets the normalised value X (0..1)
                         exactly, X% the normalised value X/100
)";

// Ends without a blank line, so the next block continues the section: in the plot help the common
// options follow directly, while the render format adds a blank line first.
constexpr const char* kProcessingOptions = R"(Processing:
      --block N          frames per processing call, 1..65536 (default 512)
      --tail SECONDS     also process SECONDS (0..60) of silence after the
                         input, so resonances ring out (default 0)
      --mono-out         report output 1 as unconnected and keep one channel
)";

// Has no heading because it extends the option list printed before it. The help of every command
// includes it, so an option added here is announced for all of them.
constexpr const char* kCommonOptions = R"(      --plugin PATH      load the plug-in from PATH
  -h, --help             show this help and exit
)";

// The blank line at the end separates the description from kPresetOptions, which follows at once.
// The temporary file described here is the one OutputFile creates beside its target.
constexpr const char* kRenderHelp = R"(Usage: ferrovox render IN OUT [OPTION]...
  or:  ferrovox render IN... -o DIR [OPTION]...
Process the audio file IN through Ferrovox and write the result to OUT; or
process each IN into the folder DIR under its own name.

IN may be WAV, AIFF, FLAC or Ogg (any file libsndfile reads), mono or stereo,
at any sample rate; the plug-in runs at the file's rate. A mono file feeds the
plug-in's input 0 and input 1 is reported unconnected, as VST hosts do. IN '-'
reads standard input, OUT '-' writes standard output (WAV unless --type says
otherwise; the summary then goes to standard error). The file streams through
the plug-in, so any length takes the same memory.

The container of OUT follows --type, else its extension (.wav, .aif or .aiff,
.flac, .ogg); the sample format follows --bits, else the input's own (16-bit
in, 16-bit out; 32-bit float where the input is float or lossy, 24-bit for
FLAC). OUT is written to a temporary file beside it and renamed only when the
render has succeeded, so a failed run leaves no broken file; OUT may not be
IN, nor the same file under another name. An existing OUT is replaced unless
-n is given.

)";

// kCommonOptions follows directly, so the last entry must end in a newline or the next option
// would run on in the same line.
constexpr const char* kRenderOutputOptions = R"(Output:
      --bits 16|24|32|float
                         16-, 24- or 32-bit integer or 32-bit float samples
                         (default: as the input; Ogg Vorbis takes no --bits);
                         16 and 24 bits are reached with TPDF dither
      --type wav|flac|aiff|ogg
                         the container, whatever the extension of OUT
      --plot FILE.png    also draw the input and output waveforms and spectra
  -o, --out-dir DIR      render every IN into DIR under its own name, one line
                         each and a total; a file that fails is reported and
                         the others still render (exit 1 at the end)
  -n, --no-clobber       never replace an existing output file
      --strict           fail on a file whose data ends before its header says
                         (else a warning gives the frames declared and read)
  -q, --quiet            print no summary
)";

// The raw string opens with a line break, which gives the blank line after the option list. The
// share on the +-1 limit corresponds to limitShare in ChannelLevels.
constexpr const char* kRenderTrailer = R"(
The summary on standard output gives the peak and RMS level of every input and
output channel in dBFS, the share of output samples on the +-1 limit, the time
taken and the multiple of real time. While a render takes longer than a second,
a progress bar is shown on standard error if that is a terminal.

Examples:
  ferrovox render drums.wav drums-fuzz.wav --program "Triple Fuzz"
  ferrovox render bass.flac bass-out.flac --program 51 --set "Lo Gain=3dB" --tail 2
  ferrovox render voice.wav voice-out.wav --fxp my-sound.fxp --mono-out --bits 24
  ferrovox render takes/*.wav -o crunched/ -p "Guitar 2" -s "Lo Type=Fuzz"
  sox in.flac -t wav - | ferrovox render - - -p 40 | aplay
)";

constexpr const char* kPlotHelp = R"(Usage: ferrovox plot IN OUT.png [OPTION]...
Process the audio file IN through Ferrovox, as 'ferrovox render' does, and draw
one PNG picture: the input and output waveforms on one time axis, and both
magnitude spectra on a logarithmic frequency axis in dB. No audio is written;
OUT.png must end in .png ('-' writes it to standard output).

)";

// Opens without a line break, unlike kRenderTrailer, so that -n and -q extend the list
// kCommonOptions has just printed.
constexpr const char* kPlotTrailer = R"(  -n, --no-clobber       never replace an existing picture
  -q, --quiet            print no summary

Example:
  ferrovox plot guitar.wav guitar-synth1.png --program "Synth 1"
)";

// Ends with a bare Options heading, so it is complete only with kCommonOptions printed straight
// after it.
constexpr const char* kDemoHelp = R"(Usage: ferrovox demo [DIR] [OPTION]...
Synthesise a built-in test signal (four seconds of a plucked bass line, a
strummed chord, a kick drum and a hand-clap, 48 kHz stereo) and render it
through five contrasting factory programs. Writes into DIR (default
./ferrovox-demo/, created if missing) the signal as input.wav and, per program,
a 16-bit WAV file that any audio player plays and a PNG picture of waveforms
and spectra, and prints the summary of every render.

Options:
)";

// The counts 26 and 64 are fixed text, whereas InfoCommand prints what the plug-in reports. If the
// plug-in's numbers change, this text and the 0..63 ranges elsewhere must be edited by hand.
constexpr const char* kInfoHelp = R"(Usage: ferrovox info [OPTION]...
Show what a host sees of the plug-in: its identity, its 26 parameters (index,
short name, long name, normalised value, display text and unit) and the names of
its 64 programs. The options below choose the state shown.

)";

// Lists its own options instead of using kPresetOptions: the argument N selects the program, and
// neither --program nor --fxp is offered.
constexpr const char* kExportProgramHelp = R"(Usage: ferrovox export-program N|NAME FILE.fxp [OPTION]...
Save program N (0..63, or a program name as --program takes it) as a VST program
file with a parameter list, as the plug-in holds it. With --fxb the program is
taken from that bank; --set changes values before saving.

Options:
      --fxb FILE         load a bank file first
  -s, --set PARAM=VALUE  change a parameter of the program first, as render
                         takes it; may be repeated
  -n, --no-clobber       never replace an existing file
FILE.fxp must end in .fxp and may not be the --fxb file.
)";

// Explains -n in the prose because the blocks printed after it have no entry for it.
constexpr const char* kExportBankHelp = R"(Usage: ferrovox export-bank FILE.fxb [OPTION]...
Save all 64 programs, as the plug-in holds them, as a VST bank file with
parameter lists. Without options these are the factory programs; --fxb, --fxp
and --set change them first (--set and --fxp act on the current program, chosen
with --program). FILE.fxb must end in .fxb and may not be one of the files
read; -n, --no-clobber keeps an existing file.

)";

// A gain of -6.02 dB is a factor of about 0.5, hence the remark on half the input level: a
// staircase step at 1 reaches the engine as 0.5.
constexpr const char* kCurvesHelp = R"(Usage: ferrovox curves OUT.png [OPTION]...
Measure what each distortion engine does and draw it into one PNG picture, a
row per engine: its static transfer curve (the output for a slow staircase
from -1 to +1, with the range it spans where the engine moves in time) and the
spectrum of a 220 Hz sine at -6 dBFS through it, at three settings of its main
knob. The engine runs alone in the Series chain, set so that Thru passes the
input unchanged (band gains at -6.02 dB, the filter open, no compression), on
a fresh instance of the plug-in; the engine then works on half the input level.

Options:
      --engine NAME      only this engine (Thru, Fuzz, Saturate, Distort, Clip,
                         Warp, Degrade or RingMod)
  -n, --no-clobber       never replace an existing picture
)";

// Expects a format with exactly one %s; a further conversion would read an argument that is not
// passed.
void printWithPluginPath(const char* format)
{
    const std::string path = PluginLocator::buildTreePath();
    // Without a build path the inserted text is empty and the sentence closes as "was built in;".
    // Otherwise the path follows in brackets.
    const std::string where = path.empty() ? std::string() : " (" + path + ")";
    std::printf(format, where.c_str());
}
} // namespace

// Compares the command name exactly. A name without a branch, the empty one included, gets the
// tool's help, so a new command needs its own branch here. The blocks end in a newline themselves,
// so each "\n" in a format makes a blank line.
void HelpText::print(const std::string& command)
{
    if (command == "render")
        std::printf("%s%s\n%s\n%s%s%s", kRenderHelp, kPresetOptions, kProcessingOptions, kRenderOutputOptions,
                    kCommonOptions, kRenderTrailer);
    else if (command == "plot")
        std::printf("%s%s\n%s%s%s", kPlotHelp, kPresetOptions, kProcessingOptions, kCommonOptions,
                    kPlotTrailer);
    else if (command == "demo")
        std::printf("%s%s", kDemoHelp, kCommonOptions);
    else if (command == "info")
        std::printf("%s%s\n%s", kInfoHelp, kPresetOptions, kCommonOptions);
    else if (command == "export-program")
        std::printf("%s%s", kExportProgramHelp, kCommonOptions);
    else if (command == "curves")
        std::printf("%s%s", kCurvesHelp, kCommonOptions);
    else if (command == "export-bank")
        std::printf("%s%s\n%s", kExportBankHelp, kPresetOptions, kCommonOptions);
    else
        printWithPluginPath(kToolHelp);
}

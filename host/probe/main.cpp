// ferrovox-probe [PLUGIN.so]: loads the plug-in as a host does and prints its identity and its 26
// parameters with their display texts and labels. Without an argument it loads the Ferrovox.so of the
// build tree it was built in.

#include "host/HostedPlugin.h"

#include <cstdio>
#include <string>

namespace
{
// Gives the bytes from the most significant down, so 0x41424344 becomes "ABCD". The mask removes
// the copies of the sign bit that shifting a negative code brings in. Unprintable bytes are kept
// as they are.
std::string fourChars(int32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((code >> shift) & 0xff);
    return text;
}

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}
} // namespace

int main(int argc, char** argv)
{
    const std::string argument = argc > 1 ? argv[1] : "";
    // Tested before the argument count, so --help prints the usage even when more arguments
    // follow.
    if (argument == "--help" || argument == "-h")
    {
        std::printf("Usage: ferrovox-probe [PLUGIN.so]\n"
                    "Load the plug-in as a VST 2.4 host does and print its identity and its parameters\n"
                    "with their display texts and labels. Without PLUGIN.so it loads the Ferrovox.so\n"
                    "of the build tree it was built in (%s).\n",
                    FERROVOX_PLUGIN_PATH);
        return 0;
    }
    // A single "-" is not taken for an option, because the size must exceed 1; it goes on as a
    // file name. Wrong usage exits with 2, a plug-in that fails to load with 1.
    if (argc > 2 || (argument.size() > 1 && argument[0] == '-'))
    {
        std::fprintf(stderr, "ferrovox-probe: %s (see 'ferrovox-probe --help')\n",
                     argc > 2 ? "takes at most one plug-in file"
                              : ("unknown option '" + argument + "'").c_str());
        return 2;
    }
    // The argument count decides, not whether the text is empty: an explicit empty argument is
    // used as the path and doesn't select the built-in one.
    const std::string path = argc > 1 ? argument : FERROVOX_PLUGIN_PATH;
    HostedPlugin plugin(path);
    if (!plugin.isLoaded())
    {
        std::fprintf(stderr, "ferrovox-probe: %s\n", plugin.loadError().c_str());
        return 1;
    }
    // Sample rate and block size are set between open and resume, so the plug-in knows both before
    // it is switched on. The queries below run in that state, though no audio is processed.
    plugin.open();
    plugin.setSampleRate(44100.0f);
    plugin.setBlockSize(512);
    plugin.resume();

    std::printf("Plug-in        %s\n", path.c_str());
    std::printf("Effect         %s\n", plugin.getEffectName().c_str());
    std::printf("Vendor         %s (version %d)\n", plugin.getVendorString().c_str(),
                plugin.getVendorVersion());
    std::printf("Product        %s\n", plugin.getProductString().c_str());
    std::printf("Unique ID      '%s', effect version %d, VST %d\n", fourChars(plugin.uniqueID()).c_str(),
                plugin.version(), plugin.getVstVersion());
    std::printf("Inputs/outputs %d / %d\n", plugin.numInputs(), plugin.numOutputs());
    std::printf("Programs       %d, current %d \"%s\"\n", plugin.numPrograms(), plugin.getProgram(),
                plugin.getProgramName().c_str());
    // Each flag is a single bit. Converting the masked value to bool makes any nonzero result
    // "yes".
    std::printf("Replacing      %s, editor %s, program chunks %s\n",
                yesNo(plugin.flags() & effFlagsCanReplacing), yesNo(plugin.flags() & effFlagsHasEditor),
                yesNo(plugin.flags() & effFlagsProgramChunks));
    std::printf("Can do        ");
    // Only the answer 1 counts as a yes. In VST 2.4, 0 means "don't know" and -1 means "no", and
    // both leave the name out of the list.
    for (const char* capability :
         {"plugAsChannelInsert", "plugAsSend", "receiveVstMidiEvent", "1in1out", "1in2out", "2in2out"})
        if (plugin.canDo(capability) == 1) std::printf(" %s", capability);
    std::printf("\n\nParameters     %d\n", plugin.numParams());
    std::printf("  #  Name      Value     Label  Normalised\n");
    // The strings returned here are temporaries. They live until the printf call has finished, so
    // their c_str() pointers must not be kept beyond it.
    for (int32_t i = 0; i < plugin.numParams(); ++i)
        std::printf(" %2d  %-8s  %-8s  %-5s  %.5f\n", i, plugin.getParameterName(i).c_str(),
                    plugin.getParameterDisplay(i).c_str(), plugin.getParameterLabel(i).c_str(),
                    plugin.getParameter(i));
    // Undoes the resume above, so the plug-in is switched off before it is destroyed at the end of
    // main.
    plugin.suspend();
    return 0;
}

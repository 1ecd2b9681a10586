/*
 * Prints a text report of the plug-in as a host sees it. The arguments are read completely before
 * the plug-in is located and opened; the preset options are then applied, so the three printing
 * helpers show the state those options produced. The helpers share the one open session and query
 * it afresh for what they print.
 */
#include "host/cli/InfoCommand.h"

#include "host/cli/Console.h"
#include "host/cli/ExitStatus.h"
#include "host/cli/HelpText.h"
#include "host/cli/PluginLocator.h"
#include "host/cli/PresetOptions.h"

#include <cstdio>

namespace
{
constexpr int kProgramColumns = 2;

void printIdentity(PluginSession& plugin, const std::string& path)
{
    const FxPluginIdentity identity = plugin.identity();
    std::printf("%s by %s (product \"%s\", vendor version %d)\n", plugin.effectName().c_str(),
                plugin.vendorString().c_str(), plugin.productString().c_str(), plugin.vendorVersion());
    std::printf("  library      %s\n", path.c_str());
    std::printf("  unique ID    '%s', effect version %d, VST version %d\n",
                fxCodeText(identity.uniqueId).c_str(), identity.version, plugin.vstVersion());
    std::printf("  audio        %d inputs, %d outputs, %s\n", plugin.numInputs(), plugin.numOutputs(),
                plugin.canReplace() ? "processReplacing" : "no processReplacing");
    std::printf("  state        %d parameters, %d programs, %s\n", identity.numParams, identity.numPrograms,
                plugin.hasProgramChunks() ? "saved as chunks" : "saved as parameter lists (no chunks)");
}

void printParameters(PluginSession& plugin)
{
    std::vector<std::string> shortNames, longNames;
    // Both lists are indexed with the same i below while only the short names bound the loop, so
    // they must have equal length.
    PresetOptions::parameterNames(plugin, shortNames, longNames);
    std::printf("\nParameters of program %d \"%s\":\n", plugin.getProgram(), plugin.programName().c_str());
    std::printf("  %5s  %-8s  %-16s  %-6s  %s\n", "index", "name", "long name", "value", "display");
    for (std::size_t i = 0; i < shortNames.size(); ++i)
    {
        const int index = static_cast<int>(i);
        std::string display = plugin.parameterDisplay(index);
        const std::string label = plugin.parameterLabel(index);
        // The unit is added only when there is one, which avoids a trailing space.
        if (!label.empty()) display += " " + label;
        std::printf("  %5d  %-8s  %-16s  %.4f  %s\n", index, shortNames[i].c_str(), longNames[i].c_str(),
                    plugin.getParameter(index), display.c_str());
    }
}

void printPrograms(PluginSession& plugin)
{
    const int count = plugin.identity().numPrograms;
    // Rounds up so that an incomplete last column still gets its rows: 64 programs give 32 rows, 5
    // programs give 3.
    const int rows = (count + kProgramColumns - 1) / kProgramColumns;
    std::printf("\nPrograms (current: %d):\n", plugin.getProgram());
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < kProgramColumns; ++column)
        {
            // Numbers run down the columns: with 64 programs, row 0 shows 0 and 32. With 5, row 2
            // would reach 5 in the second column, which is skipped.
            const int p = row + column * rows;
            if (p >= count) continue;
            std::string quoted = "\"";
            quoted += plugin.programNameIndexed(p);
            quoted += '"';
            // The last entry of a row is printed without padding, so lines do not end in spaces.
            // With 5 programs, p = 2 is last because 2 + 3 reaches the count.
            const bool last = column == kProgramColumns - 1 || p + rows >= count;
            std::printf(last ? "  %2d  %s" : "  %2d  %-28s", p, quoted.c_str());
        }
        std::printf("\n");
    }
}
} // namespace

int InfoCommand::run(const std::vector<std::string>& arguments)
{
    ArgumentReader reader(arguments);
    PresetOptions preset;
    std::string pluginPath, value;
    while (!reader.done())
    {
        // Help ends the run at once, before a plug-in is looked for, so it works without one.
        if (reader.flag("--help") || reader.flag("-h"))
        {
            HelpText::print("info");
            return kExitSuccess;
        }
        if (reader.option("--plugin", value))
            pluginPath = value;
        else if (preset.parse(reader))
            continue;
        else if (reader.atOption())
            return Console::usage("info", "unknown option '" + reader.current() + "'");
        else
            return Console::usage("info", "info takes no arguments, found '" + reader.current() + "'");
    }
    if (!reader.error().empty()) return Console::usage("info", reader.error());

    std::string error;
    const std::string path = PluginLocator::find(pluginPath, error);
    PluginSession plugin;
    // The conditions stop at the first failure, so the options are applied only to an opened
    // plug-in and error keeps the reason of the step that failed.
    if (path.empty() || !plugin.open(path, error) || !preset.apply(plugin, error))
        return Console::fail(error);
    printIdentity(plugin, path);
    printParameters(plugin);
    printPrograms(plugin);
    return kExitSuccess;
}

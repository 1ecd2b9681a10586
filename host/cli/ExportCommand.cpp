/*
 * Serves both export commands through one function, with the bank flag choosing the argument
 * rules, the file type and the amount of data read. Arguments and the output path are checked
 * before the plug-in is loaded. The preset options then put the plug-in into the wanted state, its
 * programs are read back and serialised in memory, and only the finished bytes go to the output
 * file, so an earlier failure never starts writing it.
 */
#include "host/cli/ExportCommand.h"

#include "host/cli/Console.h"
#include "host/cli/ExitStatus.h"
#include "host/cli/HelpText.h"
#include "host/cli/OutputFile.h"
#include "host/cli/OutputSafety.h"
#include "host/cli/PluginLocator.h"
#include "host/cli/PresetOptions.h"

#include <cstdio>

namespace
{
// The current program's stored name and values, as a host saves a program.
FxProgram currentProgram(PluginSession& plugin)
{
    // Reads whichever program is selected, so the caller must call setProgram first. Values are
    // stored in parameter index order.
    FxProgram program;
    program.name = plugin.programNameIndexed(plugin.getProgram());
    for (int i = 0; i < plugin.identity().numParams; ++i)
        program.values.push_back(plugin.getParameter(i));
    return program;
}
} // namespace

int ExportCommand::run(const std::vector<std::string>& arguments, bool bank)
{
    const char* command = bank ? "export-bank" : "export-program";
    ArgumentReader reader(arguments);
    PresetOptions preset;
    std::vector<std::string> positional;
    std::string pluginPath, value;
    bool noClobber = false;
    while (!reader.done())
    {
        if (reader.flag("--help") || reader.flag("-h"))
        {
            HelpText::print(command);
            return kExitSuccess;
        }
        // The order of these tests matters: for a single program, anything starting with --program
        // or --fxp is refused before preset.parse gets a chance to consume it, since the program
        // is already given as the first argument.
        if (reader.option("--plugin", value))
            pluginPath = value;
        else if (reader.flag("--no-clobber") || reader.flag("-n"))
            noClobber = true;
        else if (!bank && (reader.atOption() && (reader.current().starts_with("--program") ||
                                                 reader.current().starts_with("--fxp"))))
            return Console::usage(command, "export-program takes the program as its first argument, not " +
                                               reader.current());
        else if (preset.parse(reader))
            continue;
        else if (reader.atOption())
            return Console::usage(command, "unknown option '" + reader.current() + "'");
        else
            positional.push_back(reader.positional());
    }
    if (!reader.error().empty()) return Console::usage(command, reader.error());
    if (bank && positional.size() != 1) return Console::usage(command, "export-bank needs one file name");
    if (!bank && positional.size() != 2)
        return Console::usage(command, "export-program needs a program and a file name");
    // The first argument takes the place of a --program option, so preset.apply selects it below.
    // The file name is the last argument in both forms.
    if (!bank) preset.program = positional[0];
    const std::string& path = positional.back();
    OutputSafety safety;
    // The preset files are registered as inputs first, so that the output path can be checked
    // against them.
    for (const std::string& file : {preset.bankPath, preset.programPath})
        if (!file.empty()) safety.addInput(file);
    if (const std::string unsafe = safety.claimOutput(path, bank ? ".fxb" : ".fxp", command); !unsafe.empty())
        return Console::usage(command, unsafe);
    if (path == "-")
        return Console::usage(command, std::string(command) + " writes a file, not standard output");

    std::string error;
    // Checking here spares loading the plug-in; noClobber is also handed to OutputFile, since the
    // file could appear in the meantime.
    if (noClobber && OutputSafety::exists(path))
        return Console::fail("'" + path + "' exists (not replaced: --no-clobber)");
    const std::string library = PluginLocator::find(pluginPath, error);
    PluginSession plugin;
    // Evaluation stops at the first failure, so presets are applied only to an opened plug-in.
    if (library.empty() || !plugin.open(library, error) || !preset.apply(plugin, error))
        return Console::fail(error);

    const FxPluginIdentity identity = plugin.identity();
    std::vector<uint8_t> bytes;
    if (bank)
    {
        FxBank programs;
        // The loop moves the selection through every program, so the selected index is kept and
        // restored afterwards.
        const int current = plugin.getProgram();
        for (int p = 0; p < identity.numPrograms; ++p)
        {
            plugin.setProgram(p);
            programs.programs.push_back(currentProgram(plugin));
        }
        plugin.setProgram(current);
        bytes = fxWriteBank(identity, programs);
    }
    else
        bytes = fxWriteProgram(identity, currentProgram(plugin));
    OutputFile file(path, noClobber);
    // Content goes in between create and commit; if writing fails, commit is never reached.
    if (!file.create(error) || !OutputFile::writeContent(file, bytes.data(), bytes.size(), error) ||
        !file.commit(error))
        return Console::fail(error);
    if (bank)
        std::printf("Wrote %d programs to %s\n", identity.numPrograms, path.c_str());
    else
        std::printf("Wrote program %d \"%s\" to %s\n", plugin.getProgram(),
                    plugin.programNameIndexed(plugin.getProgram()).c_str(), path.c_str());
    return kExitSuccess;
}

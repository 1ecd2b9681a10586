/*
 * Collects the preset options from the command line and later replays them on an open plug-in.
 * parse() only stores texts, so mistakes in files, names or values come to light in apply(). Each
 * step of apply() works on the state the one before it left: the bank fills the programs, a
 * program is selected, a program file overwrites it, and settings adjust single parameters. A step
 * that fails ends the sequence, and the changes already made stay in the plug-in.
 */
#include "host/cli/PresetOptions.h"

#include "host/cli/NameMatcher.h"
#include "host/cli/ValueHint.h"
#include "params/zunParameterManager.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kLongNameBytes = 64; // room for the longest long name and its terminator

void loadProgram(PluginSession& plugin, const FxProgram& program)
{
    // Name and values go into whichever program is current, so the caller must select the target
    // first.
    plugin.setProgramName(program.name);
    for (std::size_t i = 0; i < program.values.size(); ++i)
        plugin.setParameter(static_cast<int>(i), program.values[i]);
}

bool applySetting(PluginSession& plugin, const std::string& setting,
                  const std::vector<std::string>& shortNames, const std::vector<std::string>& longNames,
                  std::string& error)
{
    // The first equals sign splits the setting, so the value may contain others: "A=b=c" gives the
    // name "A" and the text "b=c".
    const std::size_t equals = setting.find('=');
    if (equals == std::string::npos)
    {
        error = "--set '" + setting + "': expected PARAM=VALUE";
        return false;
    }
    const NameMatch match = NameMatcher::findParameter(setting.substr(0, equals), shortNames, longNames);
    if (match.index < 0)
    {
        error = "--set '" + setting + "': " + match.error;
        return false;
    }
    const std::string text = setting.substr(equals + 1);
    // The plug-in itself converts the text, so --set takes values in displayed units and not as
    // normalised numbers.
    if (!plugin.setParameterText(match.index, text))
    {
        error = "--set '" + setting + "': cannot read '" + text + "' as a value of " +
                plugin.parameterName(match.index) + "; it takes " + ValueHint::describe(match.index);
        return false;
    }
    return true;
}
} // namespace

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        // errno is read straight after the failed fopen, before another library call can change
        // it.
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    // apply() reuses one buffer for the bank and the program file, so old content has to go first.
    bytes.clear();
    uint8_t chunk[65536];
    std::size_t got;
    // Program and bank files are small; stop early at a size no such file reaches.
    constexpr std::size_t kMaxBytes = 16u << 20;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= kMaxBytes)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 both at the end of the file and on an error. Only ferror tells them apart,
    // and it must be asked before fclose ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        error = "cannot read '" + path + "': read error";
        return false;
    }
    return true;
}

bool PresetOptions::parse(ArgumentReader& reader)
{
    // A repeated --fxb, --program or --fxp replaces the earlier value, while each --set is added
    // to the list.
    std::string value;
    if (reader.option("--fxb", value))
        bankPath = value;
    else if (reader.option("--program", value) || reader.option("-p", value))
        program = value;
    else if (reader.option("--fxp", value))
        programPath = value;
    else if (reader.option("--set", value) || reader.option("-s", value))
        settings.push_back(value);
    else
        return false;
    return true;
}

void PresetOptions::parameterNames(PluginSession& plugin, std::vector<std::string>& shortNames,
                                   std::vector<std::string>& longNames)
{
    // The interface names parameters by their short names only; the long names come from the
    // plug-in's own parameter table.
    zunParameterManager table;
    const int count = plugin.identity().numParams;
    shortNames.clear();
    longNames.clear();
    for (int i = 0; i < count; ++i)
    {
        shortNames.push_back(plugin.parameterName(i));
        char name[kLongNameBytes] = {};
        // The guard leaves an empty long name for an index the table does not have, so both lists
        // keep the same length and share their indices. The buffer starts zeroed and getName is
        // offered 63 of its 64 bytes, which keeps the last one as terminator.
        if (i < table.getParameterCount()) table.getName(i, name, kLongNameBytes - 1);
        longNames.emplace_back(name);
    }
}

bool PresetOptions::apply(PluginSession& plugin, std::string& error) const
{
    const FxPluginIdentity identity = plugin.identity();
    std::vector<uint8_t> bytes;
    if (!bankPath.empty())
    {
        if (!readWholeFile(bankPath, bytes, error)) return false;
        const FxReadResult<FxBank> bank = fxReadBank(bytes, identity);
        if (!bank.ok())
        {
            error = "cannot load '" + bankPath + "': " + bank.error;
            return false;
        }
        for (std::size_t p = 0; p < bank.value.programs.size(); ++p)
        {
            // Parameter and name calls act on the current program, so each program is selected
            // before it is filled.
            plugin.setProgram(static_cast<int>(p));
            loadProgram(plugin, bank.value.programs[p]);
        }
        // The loop leaves the last program selected; this goes back to the one the bank file marks
        // as current.
        plugin.setProgram(bank.value.currentProgram);
    }
    if (!program.empty())
    {
        std::vector<std::string> names;
        // The names are read after the bank has been loaded, so --program finds programs by their
        // names in that bank.
        for (int p = 0; p < identity.numPrograms; ++p)
            names.push_back(plugin.programNameIndexed(p));
        const NameMatch match = NameMatcher::findProgram(program, names);
        if (match.index < 0)
        {
            error = match.error;
            return false;
        }
        plugin.setProgram(match.index);
    }
    if (!programPath.empty())
    {
        if (!readWholeFile(programPath, bytes, error)) return false;
        const FxReadResult<FxProgram> file = fxReadProgram(bytes, identity);
        if (!file.ok())
        {
            error = "cannot load '" + programPath + "': " + file.error;
            return false;
        }
        // This overwrites the program that is current now: the one from --program, else the bank's
        // current one, else the one the plug-in started with.
        loadProgram(plugin, file.value);
    }
    if (!settings.empty())
    {
        std::vector<std::string> shortNames, longNames;
        parameterNames(plugin, shortNames, longNames);
        // Settings run in the order typed, so the later of two for the same parameter wins.
        for (const std::string& setting : settings)
            if (!applySetting(plugin, setting, shortNames, longNames, error)) return false;
    }
    return true;
}

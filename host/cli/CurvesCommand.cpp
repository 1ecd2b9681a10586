/*
 * Turns the command's arguments into one PNG of engine curves. Arguments and names are checked
 * first, then the library is located, each chosen engine is measured into a set, and the sets are
 * drawn into an OutputFile that is committed last. Mistakes in the arguments return through
 * Console::usage, later failures through Console::fail.
 */
#include "host/cli/CurvesCommand.h"

#include "engines/zunEngineTable.h"
#include "host/cli/ArgumentReader.h"
#include "host/cli/Console.h"
#include "host/cli/CurvesPlot.h"
#include "host/cli/ExitStatus.h"
#include "host/cli/HelpText.h"
#include "host/cli/Interrupt.h"
#include "host/cli/OutputSafety.h"
#include "host/cli/PluginLocator.h"
#include "params/zunValueText.h"

int CurvesCommand::run(const std::vector<std::string>& arguments)
{
    ArgumentReader reader(arguments);
    std::vector<std::string> positional;
    std::string pluginPath, engineName, value;
    bool noClobber = false;
    while (!reader.done())
    {
        // Arguments are read in order, so --help wins only over what follows it: an unknown option
        // before it is reported instead.
        if (reader.flag("--help") || reader.flag("-h"))
        {
            HelpText::print("curves");
            return kExitSuccess;
        }
        if (reader.option("--plugin", value))
            pluginPath = value;
        else if (reader.option("--engine", value))
            engineName = value;
        else if (reader.flag("--no-clobber") || reader.flag("-n"))
            noClobber = true;
        else if (reader.atOption())
            return Console::usage("curves", "unknown option '" + reader.current() + "'");
        else
            positional.push_back(reader.positional());
    }
    // option() returns true even when its value is missing, so that mistake shows up only here.
    if (!reader.error().empty()) return Console::usage("curves", reader.error());
    if (positional.size() != 1) return Console::usage("curves", "curves needs one PNG file");
    const std::string& path = positional[0];
    OutputSafety safety;
    if (const std::string unsafe = safety.claimOutput(path, ".png", "curves output"); !unsafe.empty())
        return Console::usage("curves", unsafe);

    std::vector<int> engines;
    const char* names[kNumEngineTypes];
    for (int type = 0; type < kNumEngineTypes; ++type)
        names[type] = zunEngineType(type).name;
    // Without --engine there is one set per engine type, in type order.
    if (engineName.empty())
        for (int type = 0; type < kNumEngineTypes; ++type)
            engines.push_back(type);
    else if (const int type = zunValueText::findName(engineName.c_str(), names, kNumEngineTypes); type >= 0)
        engines.push_back(type);
    else
        return Console::usage(
            "curves", "--engine '" + engineName +
                          "': expected Thru, Fuzz, Saturate, Distort, Clip, Warp, Degrade or RingMod");

    std::string error;
    const std::string library = PluginLocator::find(pluginPath, error);
    if (library.empty()) return Console::fail(error);
    // Asked before the measuring so that an existing file stops the command early; OutputFile gets
    // the flag as well.
    if (noClobber && OutputSafety::exists(path))
        return Console::fail("'" + path + "' exists (not replaced: --no-clobber)");
    std::vector<EngineCurveSet> sets;
    for (int type : engines)
    {
        EngineCurveSet set;
        if (!EngineCurves::measure(library, type, set, error)) return Console::fail(error);
        // Checked after each engine; the interrupt's own status replaces the one fail returns.
        if (Interrupt::requested())
        {
            Console::fail("interrupted");
            return Interrupt::exitStatus();
        }
        sets.push_back(std::move(set));
    }
    OutputFile file(path, noClobber);
    // The short circuit keeps the order: drawing needs the created file, and commit runs only
    // after the picture is written.
    if (!file.create(error) || !CurvesPlot::draw(file, sets, error) || !file.commit(error))
        return Console::fail(error);
    return kExitSuccess;
}

// ferrovox: the command-line tool around the Ferrovox plug-in. Reads the command name and hands the
// remaining arguments to that command.

#include "host/cli/CommandSuggestion.h"
#include "host/cli/Console.h"
#include "host/cli/CurvesCommand.h"
#include "host/cli/DemoCommand.h"
#include "host/cli/ExitStatus.h"
#include "host/cli/ExportCommand.h"
#include "host/cli/HelpText.h"
#include "host/cli/InfoCommand.h"
#include "host/cli/Interrupt.h"
#include "host/cli/RenderCommand.h"
#include "host/cli/ScreenshotCommand.h"

#include <cstdio>
#include <string>
#include <vector>

#ifndef FERROVOX_TOOL_VERSION
// The build may define the version text. A build that doesn't still compiles, and --version then
// prints "ferrovox unknown".
#define FERROVOX_TOOL_VERSION "unknown"
#endif

int main(int argc, char** argv)
{
    Interrupt::install();
    const std::string command = argc > 1 ? argv[1] : "";
    // Skips the program name and, if there is one, the command. For "ferrovox render a.wav" argc
    // is 3 and only "a.wav" is left. With no command the range starts at argv + 1, which is its
    // end, so the vector is empty.
    const std::vector<std::string> arguments(argv + (argc > 1 ? 2 : 1), argv + argc);
    // An empty first argument ends up here too, as if none had been given.
    if (command.empty()) return Console::usage("", "no command given");
    if (command == "--help" || command == "-h" || command == "help")
    {
        // Only the word "help" takes a topic: "help render" passes on "render", while "--help
        // render" passes on the empty text.
        HelpText::print(arguments.empty() || command != "help" ? "" : arguments[0]);
        return kExitSuccess;
    }
    if (command == "--version")
    {
        std::printf("ferrovox %s\n", FERROVOX_TOOL_VERSION);
        return kExitSuccess;
    }
    if (command == "render" || command == "plot") return RenderCommand::run(arguments, command == "plot");
    if (command == "demo") return DemoCommand::run(arguments);
    if (command == "info") return InfoCommand::run(arguments);
    if (command == "screenshot") return ScreenshotCommand::run(arguments);
    if (command == "export-program" || command == "export-bank")
        return ExportCommand::run(arguments, command == "export-bank");
    if (command == "curves") return CurvesCommand::run(arguments);
    // Repeats the names dispatched above. A new command needs an entry here as well, or a
    // misspelling of it can't be suggested.
    const std::vector<std::string> known = {"render",         "plot",        "demo",   "info",
                                            "export-program", "export-bank", "curves", "screenshot"};
    const std::string suggestion = CommandSuggestion::closest(command, known);
    return Console::usage("", "unknown command '" + command + "'" +
                                  (suggestion.empty() ? "" : "; did you mean '" + suggestion + "'?"));
}

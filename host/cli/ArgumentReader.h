#pragma once
// Walks a subcommand's arguments the way Unix tools read them: options as "--name VALUE" or
// "--name=VALUE", flags as "--name", "--" ends the options, everything else is positional. The first
// problem (an option without its value) is kept for the command to report.

#include <string>
#include <vector>

class ArgumentReader final
{
public:
    explicit ArgumentReader(std::vector<std::string> arguments);

    bool done() const noexcept { return position >= args.size(); }
    /// True when the current argument looks like an option (and options have not ended).
    bool atOption() const;
    const std::string& current() const { return args[position]; }

    /// Consumes the current argument if it is the flag `name`.
    bool flag(const char* name);
    /// Consumes the current argument if it is the option `name`, and its value.
    bool option(const char* name, std::string& value);
    /// Consumes and returns the current argument as a positional one.
    std::string positional();

    /// The first problem met, or empty.
    const std::string& error() const noexcept { return firstError; }

private:
    std::vector<std::string> args;
    std::size_t position = 0;
    std::size_t firstPlainOnly; // arguments from here on came after "--"
    std::string firstError;
};

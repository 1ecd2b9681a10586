/*
 * Walks a list of arguments with one cursor: callers try flag and option, then take positional,
 * and each match moves the cursor on.
 */
#include "host/cli/ArgumentReader.h"

#include <cstring>

ArgumentReader::ArgumentReader(std::vector<std::string> arguments) : args(std::move(arguments))
{
    // Without "--" this stays past the end. With it, "a -- -n" becomes "a -n" and firstPlainOnly
    // 1, so -n is positional.
    firstPlainOnly = args.size();
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--")
        {
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            firstPlainOnly = i;
            break;
        }
}

bool ArgumentReader::atOption() const
{
    return position < firstPlainOnly && !done() && args[position].size() > 1 && args[position][0] == '-';
}

bool ArgumentReader::flag(const char* name)
{
    if (!atOption() || args[position] != name) return false;
    ++position;
    return true;
}

bool ArgumentReader::option(const char* name, std::string& value)
{
    if (!atOption()) return false;
    const std::string& arg = args[position];
    const std::size_t length = std::strlen(name);
    if (arg.size() > length && arg.compare(0, length, name) == 0 && arg[length] == '=')
    {
        value = arg.substr(length + 1);
        ++position;
        return true;
    }
    if (arg != name) return false;
    ++position;
    if (done())
    {
        // The result is still true, so the caller does not take the option for an unknown one; the
        // problem waits in error().
        if (firstError.empty()) firstError = std::string("option ") + name + " needs a value";
        value.clear();
        return true;
    }
    value = args[position++];
    return true;
}

std::string ArgumentReader::positional()
{
    // Call only while done() is false.
    return args[position++];
}

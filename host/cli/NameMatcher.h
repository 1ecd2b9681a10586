#pragma once
// Finding a program or a parameter from what a user typed: a number, or a name. Pure functions over
// the names the plug-in reported, so every rule is testable without loading it.

#include <string>
#include <vector>

struct NameMatch
{
    int index = -1;    ///< the match, or -1
    std::string error; ///< why nothing matched, when index is -1
};

class NameMatcher final
{
public:
    /// A program number 0..N-1, else a name: exact first (ignoring case and trailing spaces), else
    /// the one name that contains the text (ignoring case); more than one is ambiguous. A name the
    /// host's buffer cut to 23 characters also matches the whole name typed out.
    static NameMatch findProgram(const std::string& query, const std::vector<std::string>& names);

    /// A parameter index 0..N-1, else a short or long name, compared ignoring case, spaces and
    /// punctuation ("hixover" finds "Hi XOver", "filter-frequency" finds "Filter Frequency").
    static NameMatch findParameter(const std::string& query, const std::vector<std::string>& shortNames,
                                   const std::vector<std::string>& longNames);

    /// `text` as a whole non-negative decimal number, or -1 when it is anything else.
    static long parseIndex(const std::string& text);
};

/*
 * Resolves typed text to an index in a list of names. Both searches try the text as a number
 * first, and a number in that sense is final: out of range it is an error and is not tried as a
 * name. Names are then compared in a simplified form, and a failed search returns index -1 with a
 * message for the user.
 */
#include "host/cli/NameMatcher.h"

#include <cctype>
#include <climits>
#include <cstddef>

namespace
{
constexpr std::size_t kCandidatesShown = 5;
// A host reads program names through a 24-byte buffer, so longer names arrive cut to 23 characters.
constexpr std::size_t kHostProgramNameChars = 23;

std::string folded(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        out += static_cast<char>(std::tolower(c));
    return out;
}

std::string withoutTrailingSpaces(const std::string& text)
{
    // For blank or empty text the search returns npos, and npos + 1 wraps to 0, giving an empty
    // string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Lower-case letters and digits only.
std::string loose(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        if (std::isalnum(c)) out += static_cast<char>(std::tolower(c));
    return out;
}

std::string rangeError(const char* what, const std::string& query, std::size_t count)
{
    return std::string("unknown ") + what + " '" + query + "': numbers run from 0 to " +
           std::to_string(count - 1);
}
} // namespace

long NameMatcher::parseIndex(const std::string& text)
{
    // Nine digits at most keep the value below 2^31, so it also fits the int index. Longer digit
    // strings return -1 and are treated as names.
    if (text.empty() || text.size() > 9) return -1;
    long value = 0;
    for (unsigned char c : text)
    {
        if (!std::isdigit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

NameMatch NameMatcher::findProgram(const std::string& query, const std::vector<std::string>& names)
{
    NameMatch match;
    if (const long number = parseIndex(query); number >= 0)
    {
        if (static_cast<std::size_t>(number) < names.size())
            match.index = static_cast<int>(number);
        else
            match.error = rangeError("program", query, names.size());
        return match;
    }
    const std::string wanted = folded(withoutTrailingSpaces(query));
    std::vector<int> partial;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const std::string name = folded(withoutTrailingSpaces(names[i]));
        // A name of exactly 23 characters may have lost its end, so a longer query that begins
        // with it counts as a match.
        const bool cutByHost = name.size() == kHostProgramNameChars && wanted.starts_with(name);
        // A full match returns at once, ahead of partial matches already collected; among equal
        // names the lowest index wins.
        if (name == wanted || cutByHost)
        {
            match.index = static_cast<int>(i);
            return match;
        }
        // An empty query is kept out because every name contains the empty string.
        if (!wanted.empty() && name.find(wanted) != std::string::npos) partial.push_back(static_cast<int>(i));
    }
    if (partial.size() == 1)
    {
        match.index = partial[0];
        return match;
    }
    if (partial.empty())
    {
        match.error = "unknown program '" + query + "': no program has that name (see 'ferrovox info')";
        return match;
    }
    match.error = "program name '" + query + "' is ambiguous: it matches";
    for (std::size_t i = 0; i < partial.size() && i < kCandidatesShown; ++i)
        match.error +=
            (i ? ", '" : " '") + withoutTrailingSpaces(names[static_cast<std::size_t>(partial[i])]) + "'";
    if (partial.size() > kCandidatesShown)
        match.error += " and " + std::to_string(partial.size() - kCandidatesShown) + " more";
    return match;
}

NameMatch NameMatcher::findParameter(const std::string& query, const std::vector<std::string>& shortNames,
                                     const std::vector<std::string>& longNames)
{
    NameMatch match;
    if (const long number = parseIndex(query); number >= 0)
    {
        if (static_cast<std::size_t>(number) < shortNames.size())
            match.index = static_cast<int>(number);
        else
            match.error = rangeError("parameter", query, shortNames.size());
        return match;
    }
    const std::string wanted = loose(query);
    // A query of punctuation alone, such as "--", becomes empty and skips the loop, so it cannot
    // match a parameter whose name is empty too.
    for (std::size_t i = 0; i < shortNames.size() && !wanted.empty(); ++i)
    {
        const bool matches =
            loose(shortNames[i]) == wanted || (i < longNames.size() && loose(longNames[i]) == wanted);
        if (!matches) continue;
        // The search goes on after a match to detect a second one. A parameter whose short and
        // long names both match counts once, as one test covers both.
        if (match.index >= 0)
        {
            match.error = "parameter name '" + query + "' is ambiguous: it matches '" +
                          shortNames[static_cast<std::size_t>(match.index)] + "' and '" + shortNames[i] + "'";
            match.index = -1;
            return match;
        }
        match.index = static_cast<int>(i);
    }
    if (match.index < 0)
        match.error = "unknown parameter '" + query + "' (see 'ferrovox info' for the names)";
    return match;
}

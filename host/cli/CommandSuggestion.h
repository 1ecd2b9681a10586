#pragma once
// "Did you mean": the known command closest to a misspelt one. Main thread.

#include <string>
#include <vector>

class CommandSuggestion final
{
public:
    /// The command of `known` within two edits of `typed` (letters added, dropped, changed or two
    /// swapped), or that `typed` begins; the closest first. Empty if none is close.
    static std::string closest(const std::string& typed, const std::vector<std::string>& known);
    /// Edits between two words, counting a swap of neighbours as one.
    static std::size_t distance(const std::string& a, const std::string& b);
};

/*
 * Finds a known command for a mistyped word in two passes: first by edit distance, then, only if
 * nothing is near enough, by taking the word as a beginning.
 */
#include "host/cli/CommandSuggestion.h"

#include <algorithm>

namespace
{
constexpr std::size_t kMaxEdits = 2;
constexpr std::size_t kMinPrefix = 3;
} // namespace

std::size_t CommandSuggestion::distance(const std::string& a, const std::string& b)
{
    // Optimal string alignment distance: Levenshtein plus transpositions of neighbours.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two swapped neighbours count as one edit: "hlep" against "help" gives 1, where two
            // substitutions would give 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string CommandSuggestion::closest(const std::string& typed, const std::vector<std::string>& known)
{
    std::string best;
    std::size_t bestDistance = kMaxEdits + 1;
    for (const std::string& command : known)
    {
        const std::size_t edits = distance(typed, command);
        // Starting one above the limit admits distances 0 to 2, and the strict comparison keeps
        // the earlier command on a tie.
        if (edits < bestDistance)
        {
            best = command;
            bestDistance = edits;
        }
    }
    if (!best.empty()) return best;
    // "cur" is three edits from "curves", so only this pass can find it.
    for (const std::string& command : known)
        if (typed.size() >= kMinPrefix && command.compare(0, typed.size(), typed) == 0) return command;
    return {};
}

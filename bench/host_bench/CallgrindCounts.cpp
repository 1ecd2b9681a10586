/*
 * Counts instructions by running a program as a child under callgrind and reading back the dump
 * files it leaves. The parent builds a shell command, waits for it, and collects the dumps from a
 * temporary folder that it then removes. In the child, beginCountedRegion and endCountedRegion
 * bracket the code to count, and the name given at the end travels through the dump's trigger line
 * into the key of the returned map.
 */
#include "CallgrindCounts.h"

#include <valgrind/callgrind.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
const std::string kTriggerPrefix = "desc: Trigger: Client Request: ";
const std::string kTotalsPrefix = "totals: ";
const std::string kSummaryPrefix = "summary: ";

std::string quoted(const std::string& text)
{
    // A single quote can't be escaped inside single quotes, so the string is closed, an escaped
    // quote added and the string reopened: it's becomes 'it'\''s'.
    std::string result = "'";
    for (char c : text)
        result.append(c == '\'' ? "'\\''" : std::string(1, c));
    return result.append("'");
}

/// One dump file: its trigger name and its instruction total.
void readDump(const std::filesystem::path& path, std::map<std::string, uint64_t>& counts)
{
    std::ifstream file(path);
    std::string line;
    std::string name;
    uint64_t total = 0;
    bool haveTotal = false;
    while (std::getline(file, line))
    {
        // A totals line wins over a summary line wherever it stands; the summary counts only until
        // a total is found.
        if (line.rfind(kTriggerPrefix, 0) == 0)
            name = line.substr(kTriggerPrefix.size());
        else if (line.rfind(kTotalsPrefix, 0) == 0 || (!haveTotal && line.rfind(kSummaryPrefix, 0) == 0))
        {
            const size_t prefix = line[0] == 't' ? kTotalsPrefix.size() : kSummaryPrefix.size();
            total = std::strtoull(line.c_str() + prefix, nullptr, 10);
            haveTotal = true;
        }
    }
    // A dump not requested by name, such as the one at program end, has no matching trigger line
    // and is dropped. Two dumps of one name would overwrite each other.
    if (!name.empty() && haveTotal) counts[name] = total;
}
} // namespace

bool underCallgrind() noexcept
{
    return RUNNING_ON_VALGRIND != 0;
}

void beginCountedRegion() noexcept
{
    static bool instrumented = false;
    if (!instrumented)
    {
        CALLGRIND_START_INSTRUMENTATION;
        instrumented = true;
    }
    CALLGRIND_ZERO_STATS;
    // This flips the collection state rather than setting it, so begin and end must strictly
    // alternate, starting from the parent's --collect-atstart=no.
    CALLGRIND_TOGGLE_COLLECT;
}

void endCountedRegion(const std::string& name) noexcept
{
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name.c_str());
}

std::map<std::string, uint64_t>
countUnderCallgrind(const std::string& program, const std::vector<std::string>& arguments, std::string& why)
{
    std::map<std::string, uint64_t> counts;
    if (std::system("valgrind --version >/dev/null 2>&1") != 0)
    {
        why = "valgrind is not installed (apt-get install valgrind)";
        return counts;
    }
    std::string folderTemplate =
        (std::filesystem::temp_directory_path() / "ferrovox_callgrind_XXXXXX").string();
    // mkdtemp writes the final name over the X's, so the string must be modifiable.
    if (!mkdtemp(folderTemplate.data()))
    {
        why = "cannot create a temporary folder";
        return counts;
    }
    const std::filesystem::path folder = folderTemplate;
    std::string command =
        "valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no --callgrind-out-file=" +
        quoted((folder / "counts").string()) + " " + quoted(program);
    for (const std::string& argument : arguments)
        command.append(" ").append(quoted(argument));
    command.append(" >").append(quoted((folder / "log").string())).append(" 2>&1");
    if (std::system(command.c_str()) != 0)
    {
        std::ifstream log(folder / "log");
        std::stringstream text;
        text << log.rdbuf();
        why = "the callgrind run failed:\n";
        why.append(text.str());
    }
    else
    {
        // Callgrind appends suffixes to the output name for separate dumps, hence the match by
        // prefix, which also passes over the log.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind("counts", 0) == 0) readDump(entry.path(), counts);
        if (counts.empty()) why = "the callgrind run wrote no counts";
    }
    // With an error code, a failed clean-up doesn't throw and the counts are still returned.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return counts;
}

// Fuzz target: the merged writer of the MIDI assignments file, through its real path. An input is the
// file's starting content followed by a sequence of steps: a group of learn and removal changes merged
// into the file, a second writer's whole new content, or a truncation of the file. After every merge
// the file must be exactly the content the reader saw with the group's storable changes applied, read
// back whole, within the bound of every distinct pair, and no temporary file may be left behind.

#include "params/zunAssignmentList.h"
#include "params/zunAssignmentsFile.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzDataHome.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t kMostContentBytes = 512;
constexpr uint32_t kMostChangesPerMerge = 8;

void writeFile(const std::string& text)
{
    std::FILE* file = std::fopen(zunAssignmentsFile::path().c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size());
    FUZZ_CHECK(std::fclose(file) == 0);
}

std::string takeContent(FuzzBytes& in)
{
    const auto bytes = in.takeBytes(in.choose(kMostContentBytes));
    return {bytes.begin(), bytes.end()};
}

/// A change with a controller and a parameter mostly in range, sometimes any byte or word.
zunAssignmentChange takeChange(FuzzBytes& in)
{
    const auto kind =
        in.choose(4) == 0 ? zunAssignmentChange::Kind::removeParameter : zunAssignmentChange::Kind::learn;
    const int8_t controller = in.choose(8) == 0 ? in.take<int8_t>() : int8_t(in.choose(128));
    const int32_t parameter = in.choose(8) == 0 ? in.take<int32_t>() : int32_t(in.choose(28)) - 1;
    return {kind, controller, parameter};
}

void mergeAndCheck(FuzzBytes& in)
{
    std::vector<zunAssignmentChange> changes(in.choose(kMostChangesPerMerge) + 1);
    for (zunAssignmentChange& change : changes)
        change = takeChange(in);
    std::string before;
    const bool existed = zunAssignmentsFile::read(before);
    zunAssignmentList expected = zunAssignmentList::fromText(existed ? before : std::string());
    for (const zunAssignmentChange& change : changes)
        if (change.kind == zunAssignmentChange::Kind::removeParameter ||
            zunAssignmentList::isStorable(change.controller, change.parameterIndex))
            expected.apply(change);

    FUZZ_CHECK(zunAssignmentsFile::merge(changes) == 0);
    std::string after;
    FUZZ_CHECK(zunAssignmentsFile::read(after));
    FUZZ_CHECK(after == expected.toText());
    const zunAssignmentList reread = zunAssignmentList::fromText(after);
    FUZZ_CHECK(reread.toText() == after);
    FUZZ_CHECK(reread.all().size() <= std::size_t(zunAssignmentList::kMostAssignments));
    for (const zunAssignment& assignment : reread.all())
        FUZZ_CHECK(zunAssignmentList::isStorable(assignment.controller, assignment.parameterIndex));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzDataHome::enter();
    std::filesystem::create_directories(std::filesystem::path(zunAssignmentsFile::path()).parent_path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in({data, size});
    const std::filesystem::path file = zunAssignmentsFile::path();
    std::filesystem::remove(file);
    if (in.choose(4) != 0) writeFile(takeContent(in));
    while (!in.empty())
    {
        switch (in.choose(6))
        {
        case 0:
            writeFile(takeContent(in)); // another writer, or a hand-edited file
            break;
        case 1:
            std::filesystem::remove(file);
            break;
        default:
            mergeAndCheck(in);
            break;
        }
    }
    // The folder holds the file and its lock file, nothing else.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    {
        const std::string name = entry.path().filename().string();
        FUZZ_CHECK(name == file.filename().string() || name == file.filename().string() + ".lock");
    }
    return 0;
}

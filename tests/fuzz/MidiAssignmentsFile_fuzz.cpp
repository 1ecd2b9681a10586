// Fuzz target: the MIDI assignments file reader, through its real path. Each input becomes the content
// of the assignments file in a temporary data folder; a fresh assignment set reads it, and every
// controller it names is then sent on all 16 channels. The map read must be in controller order, must
// survive a write and re-read unchanged, and every controller must reach exactly its assignments.

#include "params/zunAssignmentsFile.h"
#include "params/zunMidiAssignments.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzDataHome.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>

namespace
{
constexpr uint8_t kControlChange = 0xB0;
constexpr int8_t kNoController = -1;
constexpr int kMidiChannels = 16;
constexpr std::size_t kShortestPairBytes = 4; // "0 0" and the white space before the next pair

struct Received
{
    int calls = 0;
    float lastValue = 0.0f;
};

void receive(void* context, int32_t, float normalisedValue) noexcept
{
    auto& received = *static_cast<Received*>(context);
    ++received.calls;
    received.lastValue = normalisedValue;
}

void writeFile(const uint8_t* data, size_t size)
{
    const std::string path = zunAssignmentsFile::path();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
    FUZZ_CHECK(std::fclose(file) == 0);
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
    writeFile(data, size);
    Received received;
    zunMidiAssignments midi(receive, &received);
    midi.readAssignments();

    const zunAssignmentList map = midi.assignments();
    const auto all = map.all();
    FUZZ_CHECK(all.size() <= size / kShortestPairBytes + 1);
    for (std::size_t i = 1; i < all.size(); ++i)
        FUZZ_CHECK(all[i - 1].controller <= all[i].controller);
    // Written and read again the map is the same, except that a controller stored as -1 (a file number
    // such as 255 keeps its low 8 bits) is written as -1, the "no controller" mark, and so dropped.
    const zunAssignmentList again = zunAssignmentList::fromText(map.toText());
    std::size_t j = 0;
    for (const zunAssignment& assignment : all)
    {
        if (assignment.controller == kNoController) continue;
        FUZZ_CHECK(j < again.all().size() && again.all()[j] == assignment);
        ++j;
    }
    FUZZ_CHECK(j == again.all().size());

    std::set<int8_t> controllers;
    for (const zunAssignment& assignment : all)
        controllers.insert(assignment.controller);
    const uint8_t value = size ? data[size - 1] : 0;
    for (int8_t controller : controllers)
        for (int channel = 0; channel < kMidiChannels; ++channel)
        {
            received.calls = 0;
            midi.handleMidiMessage(uint8_t(kControlChange | channel), uint8_t(controller), value);
            FUZZ_CHECK(received.calls == static_cast<int>(map.of(controller).size()));
        }
    return 0;
}

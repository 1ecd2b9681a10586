// Cost of a controller message on the event thread: the map look-up and the setParameter calls.
#include "params/zunAssignmentsFile.h"
#include "params/zunMidiAssignments.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
struct Sink
{
    float sum = 0.0f;
    static void set(void* context, int32_t, float value) noexcept
    {
        static_cast<Sink*>(context)->sum += value;
    }
};
} // namespace

// Arg: assignments on the controller that moves, in a map that also holds 200 others.
static void BM_HandleControllerIdle(benchmark::State& state)
{
    zunAssignmentList list;
    for (int i = 0; i < 200; ++i)
        list.add(int8_t(i % 120), i % 26);
    for (int i = 0; i < state.range(0); ++i)
        list.add(127, i);
    // Install the map the way the plug-in does: through the file it reads at construction, here in a
    // temporary data folder.
    std::string folder = (std::filesystem::temp_directory_path() / "ferrovox-bench-XXXXXX").string();
    mkdtemp(folder.data());
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    zunAssignmentsFile::replace(list.toText());
    Sink sink;
    zunMidiAssignments midi(Sink::set, &sink);
    midi.readAssignments();
    std::filesystem::remove_all(folder);
    int8_t value = 0;
    for (auto _ : state)
    {
        midi.handleController(127, value);
        value = int8_t((value + 1) & 127);
    }
    benchmark::DoNotOptimize(sink.sum);
}
BENCHMARK(BM_HandleControllerIdle)->Arg(0)->Arg(1)->Arg(8);

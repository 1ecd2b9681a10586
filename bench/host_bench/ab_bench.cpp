// Two builds of Ferrovox.so side by side on one factory program, stereo and mono at the block size, and
// stereo at 1-frame blocks, as the host benchmark runs them: many short rounds, the six subjects in turn
// in every round, and the ratios taken round by round, so that a change's effect shows although the shared
// machine's speed drifts by tens of per cent from one minute to the next. Run by hand (see
// docs/performance.md), never by the tests.
//
//   ferrovox_ab_bench A.so B.so [--program N] [--block FRAMES] [--rounds N]

#include "BenchSignal.h"
#include "BenchSubject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr size_t kSliceFrames = 4096;
constexpr size_t kSlices = 8;
constexpr float kSignalPeak = 0.5f;
constexpr uint32_t kSeed = 12345;

double threadCpuNs() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double smallest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s A.so B.so [--program N] [--block FRAMES] [--rounds N]\n", argv[0]);
        return 2;
    }
    const std::string paths[2] = {argv[1], argv[2]};
    int program = 0, block = 512, rounds = 200;
    for (int i = 3; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--program")
            program = value;
        else if (option == "--block")
            block = std::max(1, value);
        else if (option == "--rounds")
            rounds = std::max(1, value);
    }

    const BenchSignal signal(kSliceFrames * kSlices, kSignalPeak, kSeed);
    // A stereo, B stereo, A mono, B mono, A 1-frame, B 1-frame.
    std::vector<std::unique_ptr<BenchSubject>> subjects;
    for (int kind = 0; kind < 3; ++kind)
        for (const std::string& path : paths)
        {
            BenchSetup setup;
            setup.label = path;
            setup.libraryPath = path;
            setup.program = program;
            setup.blockFrames = kind == 2 ? 1 : block;
            setup.mono = kind == 1;
            subjects.push_back(std::make_unique<BenchSubject>(setup, signal));
            if (!subjects.back()->isReady())
            {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), subjects.back()->loadError().c_str());
                return 1;
            }
        }

    std::vector<std::vector<double>> ns(subjects.size());
    const size_t slice = kSliceFrames - kSliceFrames % static_cast<size_t>(block);
    float keep = 0.0f;
    for (int round = -1; round < rounds; ++round)
    {
        const size_t start = static_cast<size_t>(round + 1) % kSlices * kSliceFrames;
        for (size_t k = 0; k < subjects.size(); ++k)
        {
            const size_t s = (k + static_cast<size_t>(round + 1)) % subjects.size();
            const double before = threadCpuNs();
            subjects[s]->run(start, slice);
            const double elapsed = threadCpuNs() - before;
            keep += subjects[s]->lastOutput();
            if (round >= 0) ns[s].push_back(elapsed / static_cast<double>(slice));
        }
    }
    if (keep == 12345.0f) std::printf(" ");

    const auto ratios = [&](size_t over, size_t under)
    {
        std::vector<double> r;
        for (size_t i = 0; i < ns[over].size(); ++i)
            r.push_back(ns[over][i] / ns[under][i]);
        return r;
    };
    std::printf("program %d, %d-frame blocks, %d rounds of %zu frames\n", program, block, rounds, slice);
    const char* names[] = {"A stereo", "B stereo", "A mono", "B mono", "A 1-frame", "B 1-frame"};
    for (size_t s = 0; s < subjects.size(); ++s)
        std::printf("%-10s min %7.2f  median %7.2f ns per frame\n", names[s], smallest(ns[s]), median(ns[s]));
    const struct
    {
        const char* label;
        size_t over, under;
    } rows[] = {{"B / A stereo", 1, 0},     {"B / A mono", 3, 2},      {"B / A 1-frame", 5, 4},
                {"A mono / stereo", 2, 0},  {"B mono / stereo", 3, 1}, {"A 1-frame / block", 4, 0},
                {"B 1-frame / block", 5, 1}};
    for (const auto& row : rows)
    {
        const std::vector<double> r = ratios(row.over, row.under);
        std::printf("%-18s median of round ratios %.3f  (ratio of mins %.3f)\n", row.label, median(r),
                    smallest(ns[row.over]) / smallest(ns[row.under]));
    }
    return 0;
}

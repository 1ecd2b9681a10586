// Why 32 instances cost more (or less) than 32 x one: one instance and 32 of one factory program, as the
// host benchmark runs them (each instance its own place in the signal and its own output buffers, one
// block of each in turn), beside variants that change one thing each. Many short rounds, every variant
// once per round in rotating order; each variant's cost per frame and instance against one instance's,
// round by round, x32, median and 10th-90th percentiles. Run by hand (see docs/performance.md "Many
// instances, third round"), never by the tests.
//
//   ferrovox_scaling_bench [--plugin PATH] [--compare PATH] [--program N] [--rounds R] [--blocks B]
//                          [--huge-signal] EXPERIMENT
//
//   layout   outputs page-aligned at ten offsets from the input modulo a page, one instance and 32
//   input    a lone instance whose input jumps to a new place every block; track buffers filled before
//            each block (blocks timed one by one, the filling left out)
//   touch    a lone instance whose block's input lines are read just before the call, untimed
//   evict    a lone instance with its first- or second-level cache emptied before each block (untimed);
//            2048 lines read side by side or one per page (the address translations go as well)
//   length   a lone instance in rounds as long as the 32's
//   warm     every instance's previous block run untimed before the round
//   stagger  32 whose instances are some frames apart in time (an oscillator's phase differs)
//   count    4, 8, 16 and 24 instances; 32 sharing one output buffer
//   compare  one and 32 instances of a second build, each against its own one
//   order    32 in turn from the last

#include "BenchPluginPath.h"
#include "BenchSignal.h"
#include "host/HostedPlugin.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace
{
constexpr float kSampleRateHz = 44100.0f;
constexpr int kBlockFrames = 512;
constexpr int kChannels = 2;
constexpr size_t kPage = 4096;
constexpr size_t kHugePage = 2 * 1024 * 1024;
constexpr size_t kStrideFrames = 8192; // instance i reads i strides on, as in the host benchmark
constexpr size_t kPlaces = 34;         // the host benchmark's signal: 17 slices of 16384 frames
constexpr size_t kSignalFrames = kPlaces * kStrideFrames;
constexpr size_t kHostSignalOffset = 16; // a large std::vector's data lies 16 bytes into its pages
constexpr float kSignalPeak = 0.5f;
constexpr uint32_t kSignalSeed = 20261223u;
constexpr size_t kFirstLevelBytes = 32 * 1024;
constexpr size_t kSecondLevelBytes = 512 * 1024;
constexpr size_t kLine = 64;
constexpr size_t kTlbPages = 2048; // the second-level translation buffer's entries

bool hugeSignal = false; // --huge-signal: the signal on 2 MB pages

double threadCpuNs() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

/// Time stamp counter, fenced so the block's own loads neither start before nor finish after it.
uint64_t fencedCycles() noexcept
{
    __builtin_ia32_lfence();
    const uint64_t now = __builtin_ia32_rdtsc();
    __builtin_ia32_lfence();
    return now;
}

/// Page-aligned memory, so that offsets within a page are chosen rather than left to the allocator.
/// With huge, on 2 MB pages where the kernel grants them (madvise), so that one translation covers it.
struct PageBuffer
{
    explicit PageBuffer(size_t bytes, bool huge = false)
        : bytes(roundUp(bytes, huge ? kHugePage : kPage)),
          data(static_cast<char*>(std::aligned_alloc(huge ? kHugePage : kPage, this->bytes)))
    {
        if (huge) madvise(data, this->bytes, MADV_HUGEPAGE);
        std::memset(data, 0, this->bytes);
    }
    ~PageBuffer() { std::free(data); }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    static size_t roundUp(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }
    size_t bytes;
    char* data;
};

/// The host benchmark's signal, copied to a chosen offset within a page (both channels the same).
struct PlacedSignal
{
    PlacedSignal(const BenchSignal& signal, size_t offsetBytes)
        : left(kSignalFrames * sizeof(float) + offsetBytes, hugeSignal),
          right(kSignalFrames * sizeof(float) + offsetBytes, hugeSignal)
    {
        channel[0] = reinterpret_cast<float*>(left.data + offsetBytes);
        channel[1] = reinterpret_cast<float*>(right.data + offsetBytes);
        std::memcpy(channel[0], signal.channel(0, 0), kSignalFrames * sizeof(float));
        std::memcpy(channel[1], signal.channel(1, 0), kSignalFrames * sizeof(float));
    }
    PageBuffer left, right;
    float* channel[kChannels];
};

enum class Evict
{
    none,
    firstLevel,  ///< read twice the first level's size between blocks, untimed: the state comes from the
                 ///< second
    secondLevel, ///< the same with twice the second level's size
    lines,       ///< kTlbPages lines side by side (a quarter of the second level)
    pages,       ///< the same number of lines, each on a page of its own: the translations go as well
};

struct Variant
{
    std::string label;
    int instances = 1;
    /// Outputs: -1 as the host benchmark allocates them (a vector of one block per instance, right after
    /// creating the instance); otherwise page-aligned, instances two pages apart, this many bytes into a
    /// page.
    long outputOffset = -1;
    size_t inputOffset = kHostSignalOffset; ///< where the signal's channels start within a page
    bool jumpInput = false; ///< each block reads from the next instance's place (as one of 32 sees it)
    Evict evict = Evict::none;
    int blocksScale = 1;       ///< this many times the round's blocks (a lone instance as long as 32)
    bool reverseOrder = false; ///< the instances in turn from the last
    /// Each instance reads a buffer of its own that holds one block, the block's samples copied in just
    /// before the call (as a host hands an effect what its track's source or the effect before it wrote).
    bool trackBuffers = false;
    bool sharedOutput =
        false; ///< one output buffer for all instances (no host does this; to see what the outputs cost)
    bool secondBuild = false; ///< the build --compare names instead of --plugin
    size_t reference = 0;     ///< the variant whose one instance this one's cost is taken against
    /// Before the timed round, one block of every instance, untimed: the round starts where a host's
    /// steady state is, every instance's previous block just run, rather than after the other variants.
    bool warmStart = false;
    /// Instance i first runs i x this many frames, untimed, so that what the instances compute from time
    /// alone (an oscillator's phase) is not the same in every instance block by block; a multiple of the
    /// control interval (32 frames), so that the blocks keep their runs between ticks.
    int staggerFrames = 0;
    /// The block's input lines read just before the call (untimed): they come to the call in the first
    /// level, with their translations.
    bool touchInput = false;
};

class Subject
{
public:
    Subject(const Variant& variant, const std::string& path, int program, const BenchSignal& signal)
        : variant(variant), signal(signal, variant.inputOffset)
    {
        if (variant.outputOffset >= 0)
            arena = std::make_unique<PageBuffer>(static_cast<size_t>(variant.instances) * 2 * kPage + kPage);
        for (int i = 0; i < variant.instances; ++i)
        {
            auto plugin = std::make_unique<HostedPlugin>(path);
            if (!plugin->isLoaded())
            {
                std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), plugin->loadError().c_str());
                std::exit(1);
            }
            plugin->setRequestRecording(false);
            plugin->open();
            plugin->setSampleRate(kSampleRateHz);
            plugin->setBlockSize(kBlockFrames);
            plugin->setProgram(program);
            plugin->suspend();
            plugin->resume();
            float* out = nullptr;
            if (arena)
                out = reinterpret_cast<float*>(arena->data + static_cast<size_t>(i) * 2 * kPage +
                                               static_cast<size_t>(variant.outputOffset));
            else if (variant.sharedOutput && !vectors.empty())
                out = vectors.back().data();
            else
            {
                vectors.emplace_back(kChannels * kBlockFrames, 0.0f);
                out = vectors.back().data();
            }
            outputs.push_back({out, out + kBlockFrames});
            for (int left = i * variant.staggerFrames; left > 0; left -= kBlockFrames)
            {
                float* in[kChannels] = {this->signal.channel[0], this->signal.channel[1]};
                AEffect* effect = plugin->aeffect();
                effect->processReplacing(effect, in, outputs.back().data(), std::min(left, kBlockFrames));
            }
            plugins.push_back(std::move(plugin));
        }
        inputs.resize(plugins.size());
        if (variant.trackBuffers) tracks = std::make_unique<PageBuffer>(plugins.size() * 2 * kPage + kPage);
    }

    /// The outputs' offsets within a page against the input's, as "out - in" modulo a page, per instance.
    std::string relations() const
    {
        std::string text;
        const auto in = reinterpret_cast<uintptr_t>(signal.channel[0]) % kPage;
        for (size_t i = 0; i < outputs.size() && i < 4; ++i)
        {
            char item[32];
            std::snprintf(item, sizeof item, " %03lx",
                          (reinterpret_cast<uintptr_t>(outputs[i][0]) - in) % kPage);
            text += item;
        }
        return text + (outputs.size() > 4 ? " ..." : "");
    }

    /// One round: blocks blocks of every instance in turn, instance i from place (round + i); the cost
    /// in ns (round timing) or cycles (block timing, which leaves out the eviction between blocks).
    double run(int round, int blocks, bool blockTiming) noexcept
    {
        const size_t count = plugins.size();
        blocks *= variant.blocksScale;
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < kChannels; ++c)
                inputs[i][static_cast<size_t>(c)] = frameAt(static_cast<size_t>(round) + i, 0, c);
        if (variant.warmStart)
            for (size_t i = 0; i < count; ++i)
            {
                // The block before the round's first, so the timed blocks continue its stream.
                float* before[kChannels] = {inputs[i][0] - kBlockFrames, inputs[i][1] - kBlockFrames};
                if (before[0] < signal.channel[0]) continue;
                AEffect* effect = plugins[i]->aeffect();
                effect->processReplacing(effect, before, outputs[i].data(), kBlockFrames);
            }
        double cost = 0.0;
        const double start = blockTiming ? 0.0 : threadCpuNs();
        for (int b = 0; b < blocks; ++b)
            for (size_t k = 0; k < count; ++k)
            {
                const size_t i = variant.reverseOrder ? count - 1 - k : k;
                float** in = inputs[i].data();
                if (variant.jumpInput)
                    for (int c = 0; c < kChannels; ++c)
                        in[c] = frameAt(static_cast<size_t>(round + b), static_cast<size_t>(b), c);
                AEffect* effect = plugins[i]->aeffect();
                if (tracks) in = fillTrack(i);
                if (variant.touchInput) touch(in);
                if (blockTiming)
                {
                    evict();
                    const uint64_t before = fencedCycles();
                    effect->processReplacing(effect, in, outputs[i].data(), kBlockFrames);
                    cost += static_cast<double>(fencedCycles() - before);
                }
                else
                    effect->processReplacing(effect, in, outputs[i].data(), kBlockFrames);
                inputs[i][0] += kBlockFrames;
                inputs[i][1] += kBlockFrames;
            }
        if (!blockTiming) cost = threadCpuNs() - start;
        keep += outputs[0][0][0];
        return cost / static_cast<double>(static_cast<size_t>(blocks) * kBlockFrames * count);
    }

    const Variant variant;
    float keep = 0.0f;

private:
    /// Place p of the signal, block b into it (wrapping round within the signal).
    float* frameAt(size_t place, size_t block, int channel) const noexcept
    {
        const size_t frame =
            (place % kPlaces * kStrideFrames + block * kBlockFrames) % (kSignalFrames - kBlockFrames);
        return signal.channel[channel] + frame;
    }

    /// The instance's track buffer (its two channels one after the other, page-aligned plus the signal's
    /// offset), filled with the block its place in the signal holds now.
    float** fillTrack(size_t i) noexcept
    {
        float* left = reinterpret_cast<float*>(tracks->data + i * 2 * kPage + variant.inputOffset);
        float* right = left + kBlockFrames;
        std::memcpy(left, inputs[i][0], kBlockFrames * sizeof(float));
        std::memcpy(right, inputs[i][1], kBlockFrames * sizeof(float));
        trackPointers = {left, right};
        return trackPointers.data();
    }

    void touch(float* const* in) noexcept
    {
        float sum = 0.0f;
        for (int c = 0; c < kChannels; ++c)
            for (int i = 0; i < kBlockFrames; i += static_cast<int>(kLine / sizeof(float)))
                sum += in[c][i];
        keep += sum;
    }

    void evict() noexcept
    {
        if (variant.evict == Evict::none) return;
        static PageBuffer sweep(kTlbPages * kPage);
        size_t bytes = 2 * kSecondLevelBytes, step = kLine;
        if (variant.evict == Evict::firstLevel) bytes = 2 * kFirstLevelBytes;
        if (variant.evict == Evict::lines) bytes = kTlbPages * kLine;
        if (variant.evict == Evict::pages) bytes = kTlbPages * kPage, step = kPage;
        volatile char sink = 0;
        char sum = 0;
        for (size_t i = 0; i < bytes; i += step)
            sum = static_cast<char>(sum + sweep.data[i]);
        sink = sum;
        (void)sink;
    }

    PlacedSignal signal;
    std::unique_ptr<PageBuffer> arena;
    std::unique_ptr<PageBuffer> tracks;
    std::array<float*, kChannels> trackPointers{};
    std::vector<std::vector<float>> vectors;
    std::vector<std::unique_ptr<HostedPlugin>> plugins;
    std::vector<std::array<float*, kChannels>> outputs;
    std::vector<std::array<float*, kChannels>> inputs;
};

std::vector<Variant> experiment(const std::string& name, bool& blockTiming)
{
    blockTiming = false;
    std::vector<Variant> v;
    v.push_back({"one instance (host benchmark's layout)", 1});
    v.push_back({"32 instances (host benchmark's layout)", 32});
    if (name == "layout")
    {
        for (long offset : {0x000L, 0x010L, 0x040L, 0x100L, 0x400L, 0x800L, 0xc00L, 0xf00L, 0xfc0L, 0xff0L})
        {
            char label[64];
            std::snprintf(label, sizeof label, "one, outputs at input + 0x%03lx", offset);
            v.push_back(
                {label, 1, (offset + static_cast<long>(kHostSignalOffset)) % static_cast<long>(kPage)});
            std::snprintf(label, sizeof label, "32, outputs at input + 0x%03lx", offset);
            v.push_back(
                {label, 32, (offset + static_cast<long>(kHostSignalOffset)) % static_cast<long>(kPage)});
        }
    }
    else if (name == "input")
    {
        blockTiming = true;
        Variant jump{"one, input from a new place every block", 1};
        jump.jumpInput = true;
        v.push_back(jump);
        Variant one{"one, a track buffer filled before each block", 1};
        one.trackBuffers = true;
        v.push_back(one);
        Variant many{"32, track buffers filled before each block", 32};
        many.trackBuffers = true;
        v.push_back(many);
    }
    else if (name == "touch")
    {
        blockTiming = true;
        Variant jump{"one, input from a new place every block", 1};
        jump.jumpInput = true;
        v.push_back(jump);
        Variant touched = jump;
        touched.label = "the same, its lines read just before each block";
        touched.touchInput = true;
        v.push_back(touched);
        Variant one{"one, its lines read just before each block", 1};
        one.touchInput = true;
        v.push_back(one);
    }
    else if (name == "evict")
    {
        blockTiming = true;
        Variant first{"one, first level emptied before each block", 1};
        first.evict = Evict::firstLevel;
        v.push_back(first);
        Variant second{"one, second level emptied before each block", 1};
        second.evict = Evict::secondLevel;
        v.push_back(second);
        Variant lines{"one, 2048 lines side by side read before", 1};
        lines.evict = Evict::lines;
        v.push_back(lines);
        Variant pages{"one, 2048 lines on 2048 pages read before", 1};
        pages.evict = Evict::pages;
        v.push_back(pages);
    }
    else if (name == "length")
    {
        Variant longer{"one, rounds as long as the 32's", 1};
        longer.blocksScale = 32;
        v.push_back(longer);
    }
    else if (name == "warm")
    {
        Variant one{"one, previous block run untimed first", 1};
        one.warmStart = true;
        v.push_back(one);
        Variant many{"32, previous blocks run untimed first", 32};
        many.warmStart = true;
        many.reference = 2;
        v.push_back(many);
        Variant longer{"one, rounds as long as the 32's", 1};
        longer.blocksScale = 32;
        v.push_back(longer);
    }
    else if (name == "stagger")
    {
        Variant stagger{"32, instance i 96 x i frames ahead", 32};
        stagger.staggerFrames = 96;
        v.push_back(stagger);
        Variant odd{"32, instance i 544 x i frames ahead", 32};
        odd.staggerFrames = 544;
        v.push_back(odd);
    }
    else if (name == "count")
    {
        for (int count : {4, 8, 16, 24})
            v.push_back({std::to_string(count) + " instances", count});
        Variant shared{"32, one output buffer for all", 32};
        shared.sharedOutput = true;
        v.push_back(shared);
    }
    else if (name == "compare")
    {
        Variant one{"second build: one instance", 1};
        one.secondBuild = true;
        v.push_back(one);
        Variant many{"second build: 32 instances", 32};
        many.secondBuild = true;
        many.reference = 2;
        v.push_back(many);
    }
    else if (name == "order")
    {
        Variant reverse{"32, in turn from the last", 32};
        reverse.reverseOrder = true;
        v.push_back(reverse);
    }
    else
        v.clear();
    return v;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const double at = p * static_cast<double>(values.size() - 1);
    const size_t low = static_cast<size_t>(at);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}
} // namespace

int main(int argc, char** argv)
{
    std::string path = kDefaultPluginPath, second, name;
    int program = 29, rounds = 200, blocks = 16;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--plugin" && i + 1 < argc)
            path = argv[++i];
        else if (arg == "--compare" && i + 1 < argc)
            second = argv[++i];
        else if (arg == "--huge-signal")
            hugeSignal = true;
        else if (arg == "--program" && i + 1 < argc)
            program = std::atoi(argv[++i]);
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(3, std::atoi(argv[++i]));
        else if (arg == "--blocks" && i + 1 < argc)
            blocks = std::max(1, std::atoi(argv[++i]));
        else
            name = arg;
    }
    bool blockTiming = false;
    const std::vector<Variant> variants = experiment(name, blockTiming);
    if (variants.empty())
    {
        std::fprintf(stderr,
                     "usage: %s [--plugin PATH] [--program N] [--rounds R] [--blocks B] "
                     "layout|input|touch|evict|length|warm|stagger|count|compare|order\n",
                     argv[0]);
        return 2;
    }
    const BenchSignal signal(kSignalFrames, kSignalPeak, kSignalSeed);
    std::vector<std::unique_ptr<Subject>> subjects;
    for (const Variant& variant : variants)
    {
        if (variant.secondBuild && second.empty())
        {
            std::fprintf(stderr, "compare: name the second build with --compare PATH\n");
            return 2;
        }
        subjects.push_back(
            std::make_unique<Subject>(variant, variant.secondBuild ? second : path, program, signal));
    }

    std::vector<std::vector<double>> costs(subjects.size());
    for (int round = -1; round < rounds; ++round)
        for (size_t k = 0; k < subjects.size(); ++k)
        {
            const size_t s = (k + static_cast<size_t>(round + 1)) % subjects.size();
            const double cost = subjects[s]->run(round + 1, blocks, blockTiming);
            if (round >= 0) costs[s].push_back(cost);
        }

    std::printf("program %d, %d rounds of %d blocks of %d frames per instance, %s per frame and instance\n",
                program, rounds, blocks, kBlockFrames,
                blockTiming ? "time-stamp counter ticks (blocks timed one by one)"
                            : "ns (thread CPU time of the round)");
    std::printf("%-46s %-18s %8s %26s\n", "variant", "out - in (mod 4K)", "cost",
                "x32 / one: median [p10-p90]");
    float keep = 0.0f;
    for (size_t s = 0; s < subjects.size(); ++s)
    {
        std::vector<double> against;
        for (size_t r = 0; r < costs[s].size(); ++r)
            against.push_back(32.0 * costs[s][r] / costs[subjects[s]->variant.reference][r]);
        std::printf("%-46s %-18s %8.2f %10.3f [%.3f-%.3f]\n", subjects[s]->variant.label.c_str(),
                    subjects[s]->relations().c_str(), percentile(costs[s], 0.5), percentile(against, 0.5),
                    percentile(against, 0.1), percentile(against, 0.9));
        keep += subjects[s]->keep;
    }
    if (keep == 12345.0f) std::printf(" ");
    return 0;
}

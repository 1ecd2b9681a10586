// Host-level benchmark: Ferrovox.so against a peer compressor plug-in, both driven through the host
// library as a host drives them, timed interleaved (A B A B ...) over slices of one pseudo-random stereo
// signal with thread CPU time, min and median over the rounds; a block-size and an instance sweep; the
// cost ratios of the performance targets; and the instructions per frame counted under callgrind.
// --compare PATH adds a second build of the plug-in (B) on the heaviest program at 512- and 1-frame
// blocks and "Multi Init" at 1-frame blocks, timed in the same rounds as the first (A): on a busy machine
// only subjects of one run compare fairly.
// --survey adds every factory program at 512-, 1-, 32- and 4096-frame blocks and in mono to the same
// rounds, and prints each program's small-block, block-spread and mono ratios against the targets.
//
//   ferrovox_host_bench [--plugin PATH] [--peer PATH] [--rounds N] [--heavy PROGRAM] [--all-programs]
//                       [--no-callgrind] [--compare PATH] [--stagger FRAMES] [--survey]
// --stagger FRAMES starts instance i of the multi-instance subjects i x FRAMES frames (of silence) ahead
// of the first, as instances started at different moments; by default they start together.
// "Multi Init" and the heaviest program also play noise wholly in the denormal range (peak 1e-40),
// against the same on the normal signal.

#include "BenchPluginPath.h"
#include "BenchSignal.h"
#include "BenchSubject.h"
#include "CallgrindCounts.h"
#include "params/zunParameterIds.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
const char* const kPeerPath = "/usr/lib/vst/lsp-plugins/compressor-stereo.so";
const char* const kCrossoverPeerPath = "/usr/lib/vst/lsp-plugins/crossover-stereo.so";
const char* const kPeerPackage = "lsp-plugins-vst";
const char* const kInitProgramName = "Multi Init";

constexpr float kSignalPeak = 0.5f;
constexpr uint32_t kSignalSeed = 20261223u;
constexpr size_t kSliceFrames = 16384; // a multiple of every block size below
constexpr size_t kSlicesInSignal = 17; // 33 places for 32 instances (BenchSubject)
constexpr int kDefaultRounds = 101;
// The survey's 320 subjects take about three times the rest's time per round. With 41 rounds a run takes
// about 16 s, 55 s with callgrind; two runs' ratios differ by 0.002-0.008 (median over the programs), as
// with 101 rounds (37 s), and by at most 0.07 but for one program in some runs, which reads 0.2-0.5
// high at 1-frame blocks whatever the rounds (the run's placement of its buffers, it seems).
constexpr int kSurveyRounds = 41;
constexpr int kSearchRounds = 31;
constexpr size_t kSearchSliceFrames = 8192;
constexpr size_t kHeaviestFinalists = 4;
constexpr int kConfirmRounds = 41;

constexpr int kReferenceBlock = 512;
constexpr int kBlockSweep[] = {1, 32, 4096};
constexpr int kInstanceSweep[] = {4, 16, 32};
constexpr int kManyInstances = 32;
constexpr int kNumEngineTypes = 8;
constexpr int kWarpType = 5;

// The targets.
constexpr double kInitPerPeerMost = 0.9;
constexpr double kHeaviestPerPeerMost = 2.5;
constexpr double kOneFrameBlocksMost = 1.5;
constexpr double kBlockSpreadMost = 1.10;
constexpr double kManyInstancesMost = 32.5;
constexpr double kMonoPerStereoMost = 0.6;
constexpr double kDenormalPerNormalMost = 1.1;
// Noise of this peak lies wholly in the denormal range (below 1.18e-38).
constexpr float kDenormalSignalPeak = 1e-40f;

struct Options
{
    std::string pluginPath = kDefaultPluginPath;
    std::string peerPath = kPeerPath;
    std::string comparePath; // a second build of the plug-in, or none
    int rounds = 0;          // 0: kDefaultRounds, or kSurveyRounds with --survey
    int heavyProgram = -1;   // -1: the slowest factory program, found by timing every one
    bool allPrograms = false;
    bool callgrind = true;
    bool callgrindChild = false;
    int staggerFrames = 0; // instance i of a multi-instance subject starts i x this many frames ahead
    bool survey = false;   // every factory program at each block size and in mono
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--plugin" && hasValue)
            options.pluginPath = argv[++i];
        else if (arg == "--peer" && hasValue)
            options.peerPath = argv[++i];
        else if (arg == "--compare" && hasValue)
            options.comparePath = argv[++i];
        else if (arg == "--rounds" && hasValue)
            options.rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--heavy" && hasValue)
            options.heavyProgram = std::atoi(argv[++i]);
        else if (arg == "--all-programs")
            options.allPrograms = true;
        else if (arg == "--no-callgrind")
            options.callgrind = false;
        else if (arg == "--callgrind-child")
            options.callgrindChild = true;
        else if (arg == "--stagger" && hasValue)
            options.staggerFrames = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--survey")
            options.survey = true;
        else
        {
            std::fprintf(stderr,
                         "usage: %s [--plugin PATH] [--peer PATH] [--rounds N] [--heavy PROGRAM] "
                         "[--all-programs] [--no-callgrind] [--compare PATH] [--stagger FRAMES] [--survey]\n"
                         "  --survey: every factory program at 512-, 1-, 32- and 4096-frame blocks and in "
                         "mono, in the same rounds as the rest (%d rounds unless --rounds says), with its "
                         "1-frame / 512, block spread and mono / stereo against the targets; the peer and "
                         "32 instances are left out per program (32 instances x every program is too slow)\n",
                         argv[0], kSurveyRounds);
            return false;
        }
    }
    if (options.rounds == 0) options.rounds = options.survey ? kSurveyRounds : kDefaultRounds;
    return true;
}

double threadCpuNs() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

bool fileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

/// The peer plug-in, installed from Debian's archive when missing; false (with the reason said) if that
/// fails.
bool ensurePeer(const std::string& path)
{
    if (fileExists(path)) return true;
    if (path != kPeerPath)
    {
        std::printf("peer %s not found: the peer ratios are left out\n", path.c_str());
        return false;
    }
    std::printf("peer %s missing: installing the Debian package %s\n", path.c_str(), kPeerPackage);
    std::fflush(stdout);
    const std::string sudo = geteuid() == 0 ? "" : "sudo ";
    const std::string command = sudo + "apt-get update -qq && DEBIAN_FRONTEND=noninteractive " + sudo +
                                "apt-get install -y -qq " + kPeerPackage;
    if (std::system(command.c_str()) != 0 || !fileExists(path))
    {
        std::printf("cannot install %s: the peer ratios are left out\n", kPeerPackage);
        return false;
    }
    return true;
}

/// The index of the factory program with this name, or 0.
int findProgram(const std::string& pluginPath, const std::string& name)
{
    HostedPlugin plugin(pluginPath);
    if (!plugin.isLoaded()) return 0;
    for (int i = 0; i < plugin.numPrograms(); ++i)
        if (plugin.getProgramNameIndexed(i).value_or("") == name) return i;
    return 0;
}

std::vector<std::string> programNames(const std::string& pluginPath)
{
    std::vector<std::string> names;
    HostedPlugin plugin(pluginPath);
    if (!plugin.isLoaded()) return names;
    for (int i = 0; i < plugin.numPrograms(); ++i)
        names.push_back(plugin.getProgramNameIndexed(i).value_or("?"));
    return names;
}

struct Timing
{
    std::vector<double> nsPerFrame; // one per round
    double min() const { return *std::min_element(nsPerFrame.begin(), nsPerFrame.end()); }
    double median() const
    {
        std::vector<double> sorted = nsPerFrame;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    }
};

/// Every subject runs once per round on the round's slice of the signal, the order rotating from round to
/// round; one warm-up round first. The time is per frame of the signal, all instances together.
std::vector<Timing> timeInterleaved(std::vector<std::unique_ptr<BenchSubject>>& subjects, int rounds,
                                    size_t sliceFrames)
{
    std::vector<Timing> timings(subjects.size());
    const size_t count = subjects.size();
    float keep = 0.0f;
    for (int round = -1; round < rounds; ++round)
    {
        const size_t slice = static_cast<size_t>(round + 1) % kSlicesInSignal;
        for (size_t k = 0; k < count; ++k)
        {
            const size_t s = (k + static_cast<size_t>(round + 1)) % count;
            const double start = threadCpuNs();
            subjects[s]->run(slice * sliceFrames, sliceFrames);
            const double elapsed = threadCpuNs() - start;
            keep += subjects[s]->lastOutput();
            if (round >= 0) timings[s].nsPerFrame.push_back(elapsed / static_cast<double>(sliceFrames));
        }
    }
    if (keep == 12345.0f) std::printf(" ");
    return timings;
}

BenchSetup ferrovoxSetup(const Options& options, const std::string& label, int program,
                         int block = kReferenceBlock)
{
    BenchSetup setup;
    setup.label = label;
    setup.libraryPath = options.pluginPath;
    setup.program = program;
    setup.blockFrames = block;
    return setup;
}

/// One factory program's subjects in the survey: stereo at each block size, mono at the reference one.
struct ProgramSubjects
{
    std::map<int, int> byBlock; // block size -> subject
    int mono = -1;
};

/// The subjects, in a fixed order shared by the timing run and the callgrind child.
struct Subjects
{
    std::vector<BenchSetup> setups;
    int peer = -1, crossoverPeer = -1;
    int init = -1, heavy = -1, warp = -1;
    std::map<int, int> initBlock, heavyBlock;         // block size -> subject
    std::map<int, int> initInstances, heavyInstances; // instance count -> subject
    int initMono = -1, heavyMono = -1;
    int initDenormal = -1, heavyDenormal = -1; // the same on input in the denormal range
    int initOneFrameDenormal = -1;             // "Multi Init" at 1-frame blocks on it
    std::vector<std::pair<int, int>> compared; // (subject of the plug-in, the same of the second build)
    std::vector<ProgramSubjects> programs;     // the survey, by program; empty without it
    size_t listed = 0; // the subjects of the main table: all but the survey's own, which come last

    int add(BenchSetup setup)
    {
        setups.push_back(std::move(setup));
        return static_cast<int>(setups.size()) - 1;
    }
};

/// Every factory program's survey subjects; "Multi Init" and the heaviest keep the ones they have.
void addSurvey(const Options& options, const std::vector<std::string>& names, int initProgram,
               int heavyProgram, Subjects& s)
{
    for (int p = 0; p < static_cast<int>(names.size()); ++p)
    {
        if (p == initProgram)
        {
            s.programs.push_back({s.initBlock, s.initMono});
            continue;
        }
        if (p == heavyProgram)
        {
            s.programs.push_back({s.heavyBlock, s.heavyMono});
            continue;
        }
        const std::string program = std::to_string(p) + " \"" + names[static_cast<size_t>(p)] + "\"";
        ProgramSubjects subjects;
        for (int block : {kReferenceBlock, kBlockSweep[0], kBlockSweep[1], kBlockSweep[2]})
            subjects.byBlock[block] = s.add(
                ferrovoxSetup(options, program + ", " + std::to_string(block) + "-frame blocks", p, block));
        BenchSetup mono = ferrovoxSetup(options, program + " mono", p);
        mono.mono = true;
        subjects.mono = s.add(mono);
        s.programs.push_back(subjects);
    }
}

Subjects makeSubjects(const Options& options, bool withPeer, int initProgram, int heavyProgram,
                      const std::string& heavyName, const std::vector<std::string>& names)
{
    Subjects s;
    if (withPeer)
    {
        BenchSetup peer;
        peer.label = "peer: LSP compressor-stereo";
        peer.libraryPath = options.peerPath;
        s.peer = s.add(peer);
        if (fileExists(kCrossoverPeerPath))
        {
            peer.label = "peer: LSP crossover-stereo (for reference)";
            peer.libraryPath = kCrossoverPeerPath;
            s.crossoverPeer = s.add(peer);
        }
    }
    const std::string init = "\"" + std::string(kInitProgramName) + "\"";
    const std::string heavy = "\"" + heavyName + "\"";
    s.init = s.add(ferrovoxSetup(options, init, initProgram));
    s.heavy = s.add(ferrovoxSetup(options, heavy + " (heaviest)", heavyProgram));
    BenchSetup warp = ferrovoxSetup(options, init + " with \"Warp\" in every band", initProgram);
    for (int typeParameter : {kParamHiType, kParamMidType, kParamLoType})
        warp.parameters.emplace_back(typeParameter, static_cast<float>(kWarpType) / (kNumEngineTypes - 1));
    s.warp = s.add(warp);
    s.initBlock[kReferenceBlock] = s.init;
    s.heavyBlock[kReferenceBlock] = s.heavy;
    for (int block : kBlockSweep)
    {
        const std::string frames = ", " + std::to_string(block) + "-frame blocks";
        s.initBlock[block] = s.add(ferrovoxSetup(options, init + frames, initProgram, block));
        s.heavyBlock[block] = s.add(ferrovoxSetup(options, heavy + frames, heavyProgram, block));
    }
    s.initInstances[1] = s.init;
    s.heavyInstances[1] = s.heavy;
    for (int instances : kInstanceSweep)
    {
        BenchSetup setup =
            ferrovoxSetup(options, init + " x " + std::to_string(instances) + " instances", initProgram);
        setup.instances = instances;
        setup.staggerFrames = options.staggerFrames;
        s.initInstances[instances] = s.add(setup);
    }
    BenchSetup many =
        ferrovoxSetup(options, heavy + " x " + std::to_string(kManyInstances) + " instances", heavyProgram);
    many.instances = kManyInstances;
    many.staggerFrames = options.staggerFrames;
    s.heavyInstances[kManyInstances] = s.add(many);
    BenchSetup mono = ferrovoxSetup(options, init + " mono", initProgram);
    mono.mono = true;
    s.initMono = s.add(mono);
    mono = ferrovoxSetup(options, heavy + " mono", heavyProgram);
    mono.mono = true;
    s.heavyMono = s.add(mono);
    const auto onDenormalInput = [&](const std::string& label, int program, int block)
    {
        BenchSetup setup = ferrovoxSetup(options, label + " on denormal input", program, block);
        setup.ownSignalPeak = kDenormalSignalPeak;
        return s.add(setup);
    };
    s.initDenormal = onDenormalInput(init, initProgram, kReferenceBlock);
    s.heavyDenormal = onDenormalInput(heavy, heavyProgram, kReferenceBlock);
    s.initOneFrameDenormal = onDenormalInput(init + ", 1-frame blocks", initProgram, 1);
    if (!options.comparePath.empty())
        for (const int a : {s.heavy, s.heavyBlock.at(1), s.initBlock.at(1)})
        {
            BenchSetup b = s.setups[static_cast<size_t>(a)];
            b.label = "B: " + b.label;
            b.libraryPath = options.comparePath;
            s.compared.emplace_back(a, s.add(b));
        }
    s.listed = s.setups.size();
    if (options.survey) addSurvey(options, names, initProgram, heavyProgram, s);
    return s;
}

std::vector<std::unique_ptr<BenchSubject>> loadSubjects(const std::vector<BenchSetup>& setups,
                                                        const BenchSignal& signal)
{
    std::vector<std::unique_ptr<BenchSubject>> subjects;
    for (const BenchSetup& setup : setups)
    {
        subjects.push_back(std::make_unique<BenchSubject>(setup, signal));
        if (!subjects.back()->isReady())
        {
            std::fprintf(stderr, "cannot load %s: %s\n", setup.libraryPath.c_str(),
                         subjects.back()->loadError().c_str());
            std::exit(1);
        }
    }
    return subjects;
}

std::vector<BenchSetup> programSetups(const Options& options, int programs)
{
    std::vector<BenchSetup> setups;
    for (int p = 0; p < programs; ++p)
        setups.push_back(ferrovoxSetup(options, std::to_string(p), p));
    return setups;
}

/// The heaviest among the search's first few, timed again on instances of their own. A search instance
/// now and then runs a fifth slower than its program's others for a whole run (its counts unchanged), and
/// a lighter program then heads the search; a fresh instance of each finalist settles it.
int confirmHeaviest(const Options& options, const std::vector<int>& searchOrder, const BenchSignal& signal)
{
    const size_t finalists = std::min<size_t>(kHeaviestFinalists, searchOrder.size());
    std::vector<BenchSetup> setups;
    for (size_t i = 0; i < finalists; ++i)
        setups.push_back(ferrovoxSetup(options, std::to_string(searchOrder[i]), searchOrder[i]));
    auto subjects = loadSubjects(setups, signal);
    const std::vector<Timing> t = timeInterleaved(subjects, kConfirmRounds, kSearchSliceFrames);
    size_t heaviest = 0;
    for (size_t i = 1; i < finalists; ++i)
        if (t[i].median() > t[heaviest].median()) heaviest = i;
    return searchOrder[heaviest];
}

// Appended rather than "s" + text: g++ 12 warns falsely (-Wrestrict) about a literal plus a string.
std::string subjectName(int index)
{
    std::string name = "s";
    return name.append(std::to_string(index));
}

std::string programRegionName(int index)
{
    std::string name = "p";
    return name.append(std::to_string(index));
}

/// The callgrind child: each subject warmed up on one slice, then counted on the next.
int runCallgrindChild(const Options& options, const BenchSignal& signal)
{
    const int initProgram = findProgram(options.pluginPath, kInitProgramName);
    const std::vector<std::string> names = programNames(options.pluginPath);
    const int programs = static_cast<int>(names.size());
    const bool withPeer = fileExists(options.peerPath);
    const Subjects subjects = makeSubjects(options, withPeer, initProgram, options.heavyProgram, "", names);
    const auto count = [&](const std::vector<BenchSetup>& setups, std::string (*name)(int))
    {
        for (size_t i = 0; i < setups.size(); ++i)
        {
            BenchSubject subject(setups[i], signal);
            if (!subject.isReady()) continue;
            subject.run(0, kSliceFrames);
            beginCountedRegion();
            subject.run(kSliceFrames, kSliceFrames);
            endCountedRegion(name(static_cast<int>(i)));
        }
    };
    count(subjects.setups, subjectName);
    if (options.allPrograms) count(programSetups(options, programs), programRegionName);
    return 0;
}

void printMachine()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
        if (line.rfind("model name", 0) == 0)
        {
            std::printf("CPU:%s\n", line.substr(line.find(':') + 1).c_str());
            break;
        }
    std::time_t now = std::time(nullptr);
    char when[64];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    std::printf("Run: %s\n", when);
}

struct Ratio
{
    std::string what;
    int numerator, denominator;
    double most;
    double scale = 1.0; // the count ratio of a multi-instance subject is per instance as well
};

/// A ratio three ways: by median time (the median of the ratios round by round), by min time, by count.
struct RatioValues
{
    double median, min, instr;
};

/// Largest over smallest of the subjects' medians (or counts).
double spread(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end()) / *std::min_element(values.begin(), values.end());
}

std::string targetText(double most)
{
    return "<= " + std::to_string(most).substr(0, 4);
}

const char* verdict(double median, double most)
{
    return median <= most ? "met" : "NOT MET";
}

/// One factory program in the survey.
struct SurveyRow
{
    double minNs, medianNs;              // stereo, 512-frame blocks
    RatioValues oneFrame;                // 1-frame / 512-frame blocks
    RatioValues blockSpread;             // largest / smallest of 32, 512, 4096 against 512 frames
    RatioValues mono;                    // mono / stereo
    std::array<double, 5> instrPerFrame; // 512, 1, 32, 4096 frames, mono (0 without counts)
};

/// The survey's tables: one row per program, then how many programs meet each target and the worst five
/// of those that miss it.
void printSurvey(const std::vector<std::string>& names, const std::vector<SurveyRow>& rows, bool haveCounts)
{
    const auto quotedName = [&](size_t p) { return "\"" + names[p] + "\""; };
    std::printf("\nEvery factory program (stereo, 512-frame blocks unless said; each ratio the median of its "
                "ratios round by round%s):\n",
                haveCounts ? ", then by instructions" : "");
    std::printf("%3s %-26s %7s %7s | %-22s | %-22s | %-22s\n", "#", "program", "min ns", "med ns",
                ("1-frame / 512 " + targetText(kOneFrameBlocksMost)).c_str(),
                ("32, 512, 4096 " + targetText(kBlockSpreadMost)).c_str(),
                ("mono / stereo " + targetText(kMonoPerStereoMost)).c_str());
    const auto cell = [&](const RatioValues& r, double most)
    {
        std::printf(" | %6.3f %-7s", r.median, verdict(r.median, most));
        if (haveCounts)
            std::printf(" %6.3f", r.instr);
        else
            std::printf(" %6s", "");
    };
    for (size_t p = 0; p < rows.size(); ++p)
    {
        const SurveyRow& r = rows[p];
        std::printf("%3zu %-26s %7.1f %7.1f", p, quotedName(p).c_str(), r.minNs, r.medianNs);
        cell(r.oneFrame, kOneFrameBlocksMost);
        cell(r.blockSpread, kBlockSpreadMost);
        cell(r.mono, kMonoPerStereoMost);
        std::printf("\n");
    }
    if (haveCounts)
    {
        std::printf("\nInstructions per frame of every factory program (the last column: what a 1-frame call "
                    "costs beyond a frame of 512-frame blocks):\n");
        std::printf("%3s %-26s %7s %7s %7s %7s %7s %9s\n", "#", "program", "512", "1", "32", "4096", "mono",
                    "1 - 512");
        for (size_t p = 0; p < rows.size(); ++p)
        {
            const std::array<double, 5>& n = rows[p].instrPerFrame;
            std::printf("%3zu %-26s %7.0f %7.0f %7.0f %7.0f %7.0f %9.0f\n", p, quotedName(p).c_str(), n[0],
                        n[1], n[2], n[3], n[4], n[1] - n[0]);
        }
    }
    struct Target
    {
        const char* what;
        RatioValues SurveyRow::*value;
        double most;
    };
    const Target targets[] = {
        {"1-frame / 512-frame blocks", &SurveyRow::oneFrame, kOneFrameBlocksMost},
        {"largest / smallest of 32, 512, 4096", &SurveyRow::blockSpread, kBlockSpreadMost},
        {"mono / stereo", &SurveyRow::mono, kMonoPerStereoMost}};
    constexpr size_t kWorstShown = 5;
    std::printf("\nPrograms meeting each target, of %zu (by median time%s):\n", rows.size(),
                haveCounts ? "; in brackets by instructions" : "");
    std::vector<bool> meetsAll(rows.size(), true);
    for (const Target& target : targets)
    {
        std::vector<size_t> missing;
        size_t metByCount = 0;
        for (size_t p = 0; p < rows.size(); ++p)
        {
            const RatioValues& r = rows[p].*target.value;
            if (r.instr <= target.most) ++metByCount;
            if (r.median <= target.most) continue;
            missing.push_back(p);
            meetsAll[p] = false;
        }
        std::sort(missing.begin(), missing.end(),
                  [&](size_t a, size_t b)
                  { return (rows[a].*target.value).median > (rows[b].*target.value).median; });
        std::printf("  %-44s %3zu", (std::string(target.what) + " " + targetText(target.most) + ":").c_str(),
                    rows.size() - missing.size());
        if (haveCounts) std::printf(" (%2zu)", metByCount);
        for (size_t i = 0; i < std::min(kWorstShown, missing.size()); ++i)
            std::printf("%s%zu %s %.3f", i == 0 ? "   worst: " : ", ", missing[i],
                        quotedName(missing[i]).c_str(), (rows[missing[i]].*target.value).median);
        std::printf("\n");
    }
    std::printf("  %-44s %3zu\n",
                "all three:", static_cast<size_t>(std::count(meetsAll.begin(), meetsAll.end(), true)));
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;
    const BenchSignal signal(kSliceFrames * kSlicesInSignal, kSignalPeak, kSignalSeed);
    if (options.callgrindChild) return runCallgrindChild(options, signal);

    if (!fileExists(options.pluginPath))
    {
        std::fprintf(stderr, "no plug-in at %s (build it, or pass --plugin PATH)\n",
                     options.pluginPath.c_str());
        return 1;
    }
    printMachine();
    std::printf("Ferrovox: %s\n", options.pluginPath.c_str());
    const bool withPeer = ensurePeer(options.peerPath);
    if (withPeer) std::printf("Peer:     %s\n", options.peerPath.c_str());
    std::printf("Signal: pseudo-random stereo noise, peak %.2f, %.0f Hz; slices of %zu frames; %d rounds "
                "interleaved after one warm-up; thread CPU time per frame (a stereo frame, or a mono one for "
                "the mono rows), summed over instances\n\n",
                kSignalPeak, BenchSubject::kSampleRateHz, kSliceFrames, options.rounds);
    if (options.staggerFrames > 0)
        std::printf(
            "Instances started apart: instance i of each multi-instance subject %d x i frames ahead\n\n",
            options.staggerFrames);

    const std::vector<std::string> names = programNames(options.pluginPath);
    const int initProgram = findProgram(options.pluginPath, kInitProgramName);
    if (options.heavyProgram < 0 || options.allPrograms)
    {
        auto programs = loadSubjects(programSetups(options, static_cast<int>(names.size())), signal);
        const std::vector<Timing> t = timeInterleaved(programs, kSearchRounds, kSearchSliceFrames);
        std::vector<int> order(t.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return t[a].median() > t[b].median(); });
        if (options.heavyProgram < 0) options.heavyProgram = confirmHeaviest(options, order, signal);
        const size_t shown = options.allPrograms ? order.size() : std::min<size_t>(5, order.size());
        std::printf("Factory programs by cost (stereo, %d-frame blocks, median of %d rounds):\n",
                    kReferenceBlock, kSearchRounds);
        for (size_t i = 0; i < shown; ++i)
            std::printf("  %2d %-22s %7.1f ns/frame\n", order[i], ("\"" + names[order[i]] + "\"").c_str(),
                        t[order[i]].median());
        std::printf(
            "Heaviest: %d \"%s\" (the first %zu timed again on instances of their own, %d rounds)\n\n",
            options.heavyProgram, names[options.heavyProgram].c_str(), kHeaviestFinalists, kConfirmRounds);
    }
    const std::string heavyName = names.empty() ? "?" : names[options.heavyProgram];

    const Subjects s = makeSubjects(options, withPeer, initProgram, options.heavyProgram, heavyName, names);
    auto subjects = loadSubjects(s.setups, signal);
    const std::vector<Timing> t = timeInterleaved(subjects, options.rounds, kSliceFrames);

    std::map<std::string, uint64_t> counts;
    if (options.callgrind)
    {
        std::string why;
        std::vector<std::string> arguments = {"--callgrind-child",
                                              "--plugin",
                                              options.pluginPath,
                                              "--peer",
                                              options.peerPath,
                                              "--heavy",
                                              std::to_string(options.heavyProgram)};
        if (options.allPrograms) arguments.push_back("--all-programs");
        if (options.survey) arguments.push_back("--survey");
        if (options.staggerFrames > 0)
        {
            arguments.push_back("--stagger");
            arguments.push_back(std::to_string(options.staggerFrames));
        }
        if (!options.comparePath.empty())
        {
            arguments.push_back("--compare");
            arguments.push_back(options.comparePath);
        }
        std::printf("Counting instructions under callgrind...\n\n");
        std::fflush(stdout);
        counts =
            countUnderCallgrind(std::filesystem::read_symlink("/proc/self/exe").string(), arguments, why);
        if (counts.empty()) std::printf("No instruction counts: %s\n\n", why.c_str());
    }
    const auto irPerFrame = [&](const std::string& name) -> double
    {
        auto found = counts.find(name);
        return found == counts.end() ? 0.0 : static_cast<double>(found->second) / kSliceFrames;
    };

    std::printf("%-52s %9s %9s %11s\n", "subject (stereo, 512-frame blocks unless said)", "min ns",
                "median ns", "instr/frame");
    for (size_t i = 0; i < s.listed; ++i)
        std::printf("%-52s %9.1f %9.1f %11.0f\n", s.setups[i].label.c_str(), t[i].min(), t[i].median(),
                    irPerFrame(subjectName(static_cast<int>(i))));

    if (options.allPrograms && !counts.empty())
    {
        std::printf("\nInstructions per stereo frame of every factory program (512-frame blocks):\n");
        for (size_t p = 0; p < names.size(); ++p)
            std::printf("  %2zu %-22s %7.0f\n", p, ("\"" + names[p] + "\"").c_str(),
                        irPerFrame(programRegionName(static_cast<int>(p))));
    }

    // Ratios: by median time (what the targets judge), by min time, by instruction count. The median is
    // that of the ratios round by round: the two subjects of one round ran within a fraction of a second
    // of each other, while the shared machine's speed drifts by tens of per cent over a run.
    const auto roundByRound = [&](const std::vector<int>& subjectsOfRow, auto combine)
    {
        std::vector<double> perRound;
        for (size_t r = 0; r < t[static_cast<size_t>(subjectsOfRow.front())].nsPerFrame.size(); ++r)
        {
            std::vector<double> values;
            for (int i : subjectsOfRow)
                values.push_back(t[static_cast<size_t>(i)].nsPerFrame[r]);
            perRound.push_back(combine(values));
        }
        return Timing{perRound}.median();
    };
    std::printf("\n%-52s %8s %8s %8s %8s\n", "ratio", "median", "min", "instr", "target");
    const auto row = [&](const std::string& what, double median, double min, double instr, double most)
    {
        std::printf("%-52s %8.3f %8.3f %8.3f %8s %s\n", what.c_str(), median, min, instr,
                    targetText(most).c_str(), verdict(median, most));
    };
    const auto ratioOf = [&](int a, int b)
    {
        const double ia = irPerFrame(subjectName(a)), ib = irPerFrame(subjectName(b));
        const double median = roundByRound({a, b}, [](const std::vector<double>& v) { return v[0] / v[1]; });
        return RatioValues{median, t[a].min() / t[b].min(), ib > 0 ? ia / ib : 0.0};
    };
    const auto ratio = [&](const std::string& what, int a, int b, double most)
    {
        const RatioValues r = ratioOf(a, b);
        row(what, r.median, r.min, r.instr, most);
    };
    if (s.peer >= 0)
    {
        ratio("\"Multi Init\" / peer", s.init, s.peer, kInitPerPeerMost);
        ratio("\"" + heavyName + "\" / peer", s.heavy, s.peer, kHeaviestPerPeerMost);
    }
    const auto blockSpreadOf = [&](const std::map<int, int>& byBlock)
    {
        // Each block size against 512 frames round by round, then the spread of those medians (the
        // largest and smallest of three noisy values in one round would overstate it).
        std::vector<double> againstReference, mins, instr;
        for (int block : {32, kReferenceBlock, 4096})
        {
            const int i = byBlock.at(block);
            againstReference.push_back(roundByRound(
                {i, byBlock.at(kReferenceBlock)}, [](const std::vector<double>& v) { return v[0] / v[1]; }));
            mins.push_back(t[i].min());
            instr.push_back(std::max(irPerFrame(subjectName(i)), 1.0));
        }
        return RatioValues{spread(againstReference), spread(mins), spread(instr)};
    };
    const auto blockRows = [&](const std::string& name, const std::map<int, int>& byBlock)
    {
        ratio(name + ": 1-frame / 512-frame blocks", byBlock.at(1), byBlock.at(kReferenceBlock),
              kOneFrameBlocksMost);
        const RatioValues r = blockSpreadOf(byBlock);
        row(name + ": largest / smallest of 32, 512, 4096", r.median, r.min, r.instr, kBlockSpreadMost);
    };
    blockRows("\"Multi Init\"", s.initBlock);
    blockRows("\"" + heavyName + "\"", s.heavyBlock);
    ratio("\"Multi Init\": 32 instances / one", s.initInstances.at(kManyInstances), s.init,
          kManyInstancesMost);
    ratio("\"" + heavyName + "\": 32 instances / one", s.heavyInstances.at(kManyInstances), s.heavy,
          kManyInstancesMost);
    ratio("\"Multi Init\": mono / stereo", s.initMono, s.init, kMonoPerStereoMost);
    ratio("\"" + heavyName + "\": mono / stereo", s.heavyMono, s.heavy, kMonoPerStereoMost);
    ratio("\"Multi Init\": denormal / normal input", s.initDenormal, s.init, kDenormalPerNormalMost);
    ratio("\"" + heavyName + "\": denormal / normal input", s.heavyDenormal, s.heavy, kDenormalPerNormalMost);
    ratio("\"Multi Init\", 1-frame blocks: denormal / normal input", s.initOneFrameDenormal,
          s.initBlock.at(1), kDenormalPerNormalMost);
    if (!s.compared.empty())
        std::printf("\n%-52s %8s %8s %8s\n", "second build B / this one", "median", "min", "instr");
    for (const auto& [a, b] : s.compared)
    {
        const double ia = irPerFrame(subjectName(a)), ib = irPerFrame(subjectName(b));
        std::printf("%-52s %8.3f %8.3f %8.3f\n", s.setups[static_cast<size_t>(a)].label.c_str(),
                    t[b].median() / t[a].median(), t[b].min() / t[a].min(), ia > 0 ? ib / ia : 0.0);
    }
    if (!s.programs.empty())
    {
        std::vector<SurveyRow> rows;
        for (const ProgramSubjects& program : s.programs)
        {
            const int stereo = program.byBlock.at(kReferenceBlock);
            const auto instr = [&](int subject) { return irPerFrame(subjectName(subject)); };
            rows.push_back({t[stereo].min(),
                            t[stereo].median(),
                            ratioOf(program.byBlock.at(1), stereo),
                            blockSpreadOf(program.byBlock),
                            ratioOf(program.mono, stereo),
                            {instr(stereo), instr(program.byBlock.at(1)), instr(program.byBlock.at(32)),
                             instr(program.byBlock.at(4096)), instr(program.mono)}});
        }
        printSurvey(names, rows, !counts.empty());
    }
    return 0;
}

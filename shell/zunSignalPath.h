#pragma once
// The signal path of one effect instance. Every sample of each channel takes the frame in this order:
//   1. input level, and the input limit;
//   2. two crossovers into low, mid and high bands;
//   3. the bands: "Multi" takes each band's peak, its gain and its engine side by side and sums the
//      engines' outputs mid, low, high; "Series" sums the gained bands mid, low, high and runs the high,
//      mid and low engines one after another, each band's peak from its engine's input;
//   4. the ladder low-pass; 5. the compressor; 6. the output level and the full-scale limit;
// and after every 32 samples of the continuous stream a control tick glides the smoothed controls and
// steps the band meters. The forms that run it keep that order: a long run between two ticks goes stage
// by stage over its samples (zunSignalPathBlockForm.cpp; a mono run whose bands all run "Thru" in one
// loop there), a short one sample by sample (zunSignalPathShortForm.cpp); tests/shell/zunReferenceFrame.h
// runs it plainly, one block after another, as the check. process runs on the audio thread; applyParameter on
// any thread; suspend and setSampleRate only while no audio runs.

#include "dsp/kqsp_biquad_lanes.h"
#include "dsp/kqsp_compressor.h"
#include "dsp/kqsp_env.h"
#include "dsp/kqsp_filter_crossover_lr_4.h"
#include "dsp/kqsp_filter_kq_moog.h"
#include "dsp/kqsp_ladder_pair.h"
#include "dsp/kqsp_smoother.h"
#include "engines/zunDistortEngine.h"
#include "engines/zunEngineTable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class kqsp_compressor_ahead;
class zunParameterManager;

/// Bands in the order the engine pool and the meters use them.
enum zunBand : int
{
    kBandLow = 0,
    kBandMid = 1,
    kBandHigh = 2,
    kNumBands = 3
};

constexpr int kNumChannels = 2;

/// The three band meter levels, linear, for the editor.
struct zunMeterLevels
{
    float low = 0.0f;
    float mid = 0.0f;
    float high = 0.0f;
};

class zunSignalPath final
{
public:
    /// Samples of the continuous stream between two control ticks.
    static constexpr int kControlInterval = 32;
    /// Runs shorter than this go through the path sample by sample rather than stage by stage.
    static constexpr int kShortRun = 8;

    /// Blocks with their construction values, the engine pool on "Thru", smoother and meter set-up and
    /// the compressor at amount 0. Main thread: it allocates the 48 engines.
    zunSignalPath();

    /// Routes parameter index 0..25, already given to the manager as normalised value x, to its smoother
    /// target, engine switch, knob or resonance. Any thread.
    void applyParameter(int index, float x, const zunParameterManager& manager) noexcept;
    /// Clears crossovers, ladders and compressor, jumps the smoothers to the present settings and clears
    /// the band peaks. Not while audio runs.
    void suspend(const zunParameterManager& manager) noexcept;
    /// Spreads a new rate in Hz to the system record, every block and the meters; a rate already applied,
    /// or one that is not finite and positive, changes nothing. Not while audio runs.
    void setSampleRate(float rateHz) noexcept;

    /// Writes sampleFrames samples of output buffer 0 (and 1 when outputChannels is 2) from the inputs;
    /// the mode is the one applyParameter last routed, read once per call. Nothing happens for
    /// sampleFrames <= 0. Audio thread.
    void process(const float* const* inputs, float* const* outputs, int sampleFrames, int inputChannels,
                 int outputChannels) noexcept;

    /// The band levels the meters show: the followers' values, times the band gains in "Multi", as of the
    /// last control tick. Any thread.
    zunMeterLevels getMeterLevels(const zunParameterManager& manager) const noexcept;

    /// A band's engines of one type, both channels: a band switches by one pointer to such a pair, so
    /// the two channels never run engines of different types (an engine's pair form relies on it).
    struct BandEngines
    {
        zunDistortEngine* channel[kNumChannels];
    };

    /// The engine a band of a channel runs now.
    const zunDistortEngine* getCurrentEngine(int band, int channel) const noexcept
    {
        return currentEngine[band].load(std::memory_order_relaxed)->channel[channel];
    }
    float getAppliedSampleRate() const noexcept { return appliedSampleRate; }
    int getControlCounter() const noexcept { return controlCounter; }
    float getInputGain() const noexcept { return inputGain; }
    float getOutputGain() const noexcept { return outputGain; }
    float getLowGain() const noexcept { return lowGain; }
    float getMidGain() const noexcept { return midGain; }
    float getHighGain() const noexcept { return highGain; }
    float getCutoff() const noexcept { return cutoff; }
    float getResonance() const noexcept { return resonance.load(std::memory_order_relaxed); }
    /// The compressor with the settings of the last control tick.
    const kqsp_compressor& getCompressor() const noexcept { return compressor; }

    /// The last values each stateful block produced, checked once per control tick: a non-finite one
    /// means the block's running state is poisoned and the block is reset. The crossovers' and the
    /// ladder's last outputs are part of their running state (the second sections' last outputs, the
    /// ladder's last stage), so this frame reads them from there at the tick (lastBlockOutputs) and
    /// stores only the compressor's, which keeps no output of its own; a frame running the blocks one
    /// by one may record them all here.
    struct BlockOutputs
    {
        float low = 0.0f, upper = 0.0f; // low crossover
        float mid = 0.0f, high = 0.0f;  // high crossover
        float filtered = 0.0f;          // ladder
        float compressed = 0.0f;        // compressor
    };

    /// References to the blocks, controls and running values of the frame, for a plain per-sample frame
    /// in the tests to run the same members step by step; the path itself never uses it.
    struct Parts
    {
        int& controlCounter;
        std::array<kqsp_filter_crossover_lr_4, kNumChannels>& lowCrossover;
        std::array<kqsp_filter_crossover_lr_4, kNumChannels>& highCrossover;
        const std::array<std::atomic<const BandEngines*>, kNumBands>& currentEngine;
        std::array<kqsp_filter_kq_moog, kNumChannels>& ladder;
        kqsp_compressor& compressor;
        kqsp_smoother &inputSmoother, &outputSmoother, &lowGainSmoother, &midGainSmoother, &highGainSmoother;
        kqsp_smoother &cutoffSmoother, &compressSmoother, &lowSplitSmoother, &highSplitSmoother;
        float &inputGain, &outputGain, &lowGain, &midGain, &highGain, &cutoff;
        float &lowPeak, &midPeak, &highPeak;
        kqsp_env &lowMeter, &midMeter, &highMeter;
        std::atomic<float>& shownLowMeter;
        std::atomic<float>& shownMidMeter;
        std::atomic<float>& shownHighMeter;
        std::atomic<float>& shownLowGain;
        std::atomic<float>& shownMidGain;
        std::atomic<float>& shownHighGain;
        std::array<BlockOutputs, kNumChannels>& lastOutputs;
    };
    Parts partsForTesting() noexcept;

private:
    /// A call shorter than kShortRun frames between two control ticks (small host blocks), straight from
    /// process: the short form and nothing else; also a short run of a longer call. Counts the frames off
    /// controlCounter.
    template <bool series, bool stereo>
    [[gnu::noinline]] void processShortCall(const float* inLeft, const float* inRight, float* outLeft,
                                            float* outRight, int frames) noexcept;
    /// Every other call: runs between control ticks, each long or short. A call of its own, so that a
    /// short call between two ticks does not pay its set-up. This, processStereoSpan and
    /// filterAndCompress start on a cache line, so that a change in the size of the code before them in
    /// the unit does not move their loops across line boundaries.
    template <bool series, bool stereo>
    [[gnu::noinline, gnu::aligned(64)]] void processRunsAndTicks(const float* inLeft, const float* inRight,
                                                                 float* outLeft, float* outRight,
                                                                 int frames) noexcept;
    /// A run of at least kShortRun samples between two control ticks, inlined into processRunsAndTicks
    /// in mono; in stereo a call of its own, processStereoSpan.
    template <bool series, bool stereo>
    [[gnu::always_inline]] inline void processSpan(const float* inLeft, const float* inRight, float* outLeft,
                                                   float* outRight, int count) noexcept;
    template <bool series>
    [[gnu::noinline, gnu::aligned(64)]] void processStereoSpan(const float* inLeft, const float* inRight,
                                                               float* outLeft, float* outRight,
                                                               int count) noexcept;
    /// The band stage of a run: band peaks, band gains, each band's engines and the sum, per channel.
    template <bool series, bool stereo>
    [[gnu::always_inline]] inline void runBands(float (&bands)[kNumBands][kNumChannels][kControlInterval],
                                                int count,
                                                float (&enginesOut)[kNumChannels][kControlInterval]) noexcept;
    /// Inlined into processShortCall, whose whole work it is.
    template <bool series, bool stereo>
    [[gnu::always_inline]] inline void processSamples(const float* inLeft, const float* inRight,
                                                      float* outLeft, float* outRight, int count) noexcept;
    /// The short form's steps for one sample of each channel in use, in the frame's order; all inlined
    /// into processSamples.
    struct SplitSample
    {
        kqsp_simd::f32x4 low;   // the low split: upper L, low L, upper R, low R
        kqsp_simd::f32x4 upper; // the high split of the upper band: high L, mid L, high R, mid R
    };
    struct StereoSample
    {
        float left, right;
    };
    template <bool stereo>
    [[gnu::always_inline]] inline SplitSample splitSample(float left, float right) noexcept;
    template <bool series>
    [[gnu::always_inline]] inline kqsp_simd::f64x2 bandsOfPair(const SplitSample& split) noexcept;
    template <bool series>
    [[gnu::always_inline]] inline kqsp_simd::f64x2 bandsOfMonoSample(const SplitSample& split) noexcept;
    template <bool stereo>
    [[gnu::always_inline]] inline kqsp_simd::f32x4 ladderSample(kqsp_simd::f64x2 x,
                                                                kqsp_simd::f64x2& offsets) noexcept;
    template <bool stereo>
    [[gnu::always_inline]] inline StereoSample compressSample(kqsp_simd::f32x4 filtered,
                                                              const kqsp_compressor_ahead& ahead) noexcept;
    /// A band's engines on one sample of both channels, in one call; mono: the left engine, in place.
    [[gnu::always_inline]] inline kqsp_simd::f32x4 runPairEngines(int band, kqsp_simd::f32x4 pair) noexcept;
    [[gnu::always_inline]] inline void runMonoEngine(int band, float& sample) noexcept;
    /// A band's peak raised by the pair's two lanes, left then right.
    [[gnu::always_inline]] static inline void raisePairPeak(float& peak, kqsp_simd::f32x4 pair) noexcept;
    [[gnu::always_inline]] inline void raiseSeriesPairPeaks(kqsp_simd::f32x4 low, kqsp_simd::f32x4 mid,
                                                            kqsp_simd::f32x4 high) noexcept;
    template <bool stereo>
    void splitBands(const float* inLeft, const float* inRight, int count, float gain,
                    float (&bands)[kNumBands][kNumChannels][kControlInterval]) noexcept;
    /// The mono form's input level and split of a run of at least kShortRun samples, each split in one
    /// cascade lane set (zunMonoSplits, whose shortest run is its lag).
    void splitMono(const float* in, int count, float gain,
                   float (&bands)[kNumBands][kNumChannels][kControlInterval]) noexcept;
    /// A mono run of at least kShortRun samples with every band on "Thru", the whole path in one loop.
    template <bool series> void processMonoWithoutEngines(const float* in, float* out, int count) noexcept;
    template <bool stereo>
    [[gnu::aligned(64)]] void filterAndCompress(const float (&in)[kNumChannels][kControlInterval],
                                                float* outLeft, float* outRight, int count,
                                                float gain) noexcept;
    /// The sections of one stage of one split for the four lanes: left high, left low, right high, right low.
    static kqsp_biquad_lanes::Sections
    laneSections(std::array<kqsp_filter_crossover_lr_4, kNumChannels>& split, bool firstStage) noexcept;
    void loadLanes() noexcept;
    void loadLaneCoefficients() noexcept;
    /// The split frequencies and cutoffs the blocks hold now, both channels.
    struct Frequencies
    {
        std::array<float, 4> splits;
        std::array<float, 2> cutoffs;
    };
    Frequencies currentFrequencies() const noexcept;
    /// The ladders' resonance terms into the lanes, if a parameter change brought new ones: the check
    /// inline (the short form makes it once per call), the rare reload out of line.
    void takeNewLadderSettings() noexcept
    {
        const uint32_t stamp = ladderSettingsStamp.load(std::memory_order_acquire);
        if (stamp != ladderSettingsSeen) [[unlikely]]
            reloadLadderSettings(stamp);
    }
    [[gnu::noinline, gnu::cold]] void reloadLadderSettings(uint32_t stamp) noexcept;
    /// Hands the lanes' running state back to the blocks, before anything else touches the blocks.
    void unloadLanes() noexcept;
    /// At the start of each control interval: resets poisoned blocks, runs the control tick, reloads the
    /// lanes' coefficients if the tick moved a frequency and restarts the count.
    template <int channels> void startControlInterval() noexcept;
    template <int channels> void controlTick() noexcept;
    /// A channel's last block outputs, from the lanes while they hold the running state, else from the
    /// blocks; the compressor's from lastOutputs.
    BlockOutputs lastBlockOutputs(int channel) noexcept;
    template <int channels> void resetPoisonedBlocks() noexcept;
    void switchEngine(int band, int firstKnobIndex, const zunParameterManager& manager) noexcept;
    void setBandKnob(int band, int knob, float x) noexcept;

    std::array<kqsp_filter_crossover_lr_4, kNumChannels> lowCrossover;
    std::array<kqsp_filter_crossover_lr_4, kNumChannels> highCrossover;
    /// The pool: [band][channel][type id], owned, created once.
    std::array<std::array<std::array<std::unique_ptr<zunDistortEngine>, kNumEngineTypes>, kNumChannels>,
               kNumBands>
        enginePool;
    /// [band][type id], set up once with the pool.
    std::array<std::array<BandEngines, kNumEngineTypes>, kNumBands> bandEngines{};
    std::array<std::atomic<const BandEngines*>, kNumBands> currentEngine{};
    /// Bit b set when band b runs an engine other than "Thru" (both channels always run the same type):
    /// a mono run reads this one word to choose the form without engines. Stored after the pointers; a
    /// run that sees a bit before its pointers calls "Thru", which leaves the sample as it is.
    std::atomic<unsigned> activeBands{0};
    std::array<kqsp_filter_kq_moog, kNumChannels> ladder;
    kqsp_compressor compressor;

    kqsp_smoother inputSmoother;
    kqsp_smoother outputSmoother;
    kqsp_smoother lowGainSmoother;
    kqsp_smoother midGainSmoother;
    kqsp_smoother highGainSmoother;
    kqsp_smoother cutoffSmoother;
    kqsp_smoother compressSmoother;
    kqsp_smoother lowSplitSmoother;
    kqsp_smoother highSplitSmoother;

    // Control values, taken from the smoothers at each control tick.
    float inputGain = 0.0f;
    float outputGain = 0.0f;
    float lowGain = 0.0f;
    float midGain = 0.0f;
    float highGain = 0.0f;
    float cutoff = 0.0f;
    std::atomic<float> resonance{0.0f};
    std::atomic<bool> seriesMode{false}; ///< "Series" rather than "Multi", as last routed (any thread)

    // Largest band magnitudes since the last control tick.
    float lowPeak = 0.0f;
    float midPeak = 0.0f;
    float highPeak = 0.0f;
    kqsp_env lowMeter;
    kqsp_env midMeter;
    kqsp_env highMeter;

    // What getMeterLevels reads on the editor's thread, published at each control tick.
    std::atomic<float> shownLowMeter{0.0f}, shownMidMeter{0.0f}, shownHighMeter{0.0f};
    std::atomic<float> shownLowGain{0.0f}, shownMidGain{0.0f}, shownHighGain{0.0f};

    std::array<BlockOutputs, kNumChannels> lastOutputs{};

    // While audio runs, the crossovers' and ladders' running state lives here, both channels side by side
    // in vector lanes; the blocks keep the coefficients. Loaded at the first run, handed back to the blocks
    // before suspend, a rate change or a recovery reset touches them.
    kqsp_biquad_lanes lowFirstLanes, lowSecondLanes, highFirstLanes, highSecondLanes;
    kqsp_ladder_pair ladderLanes;
    bool lanesLoaded = false;
    std::atomic<uint32_t> ladderSettingsStamp{0}; ///< counts resonance changes (any thread)
    uint32_t ladderSettingsSeen = 0;              ///< the count the lanes' coefficients are from
    int controlCounter = 0;
    float appliedSampleRate = 44100.0f;
};

/*
 * Checks the parameter table through zunParameterManager: names, units, defaults, the texts for
 * the host, and the conversions between normalised, real and processing values. The fixture gives
 * each test a fresh manager and wraps the getters that fill a character buffer, so that results
 * compare as strings. Further down, the global operator new and delete are replaced for the whole
 * test binary. The last test reads their counter before and after a round of calls to show that
 * setting, reading and displaying allocate nothing.
 */
#include "params/zunParameterManager.h"

#include "params/zunParameterIds.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <string>

namespace
{
// Counts characters without the terminator, so a buffer for this length needs one byte more.
constexpr int kHostLength = 8;
constexpr char kGuard = '#';

class ZunParameters : public ::testing::Test
{
protected:
    std::string display(int index, int length = kHostLength) const
    {
        char buffer[32];
        // With the guard fill, an empty result proves that getDisplay itself wrote a terminator in
        // the first place, also for length 0 and for undefined indices.
        std::memset(buffer, kGuard, sizeof buffer);
        m.getDisplay(index, buffer, length);
        return buffer;
    }
    std::string name(int index, int length) const
    {
        char buffer[32];
        m.getName(index, buffer, length);
        return buffer;
    }
    std::string label(int index) const
    {
        char buffer[32];
        m.getLabel(index, buffer, kHostLength);
        return buffer;
    }

    zunParameterManager m;
};

// Expected data of one parameter: getName gives the short name for a length of 8 and the long name
// for 16.
struct Row
{
    const char* shortName;
    const char* longName;
    const char* unit;
    // Rounded to five decimals, hence the tolerance of 5e-6 in the comparison.
    float normalisedDefault;
};

// Rows stand in the order of the parameter indices, because one i selects both row and parameter.
// A row left out at the end would still compile and leave null names.
const Row kRows[kNumParameters] = {
    {"Hi XOver", "Hi X-over Freq", "Hz", 0.74036f},
    {"Lo XOver", "Lo X-over Freq", "Hz", 0.74036f},
    {"Hi Gain", "Hi Band Gain", "dB", 0.52760f},
    {"Mid Gain", "Mid Band Gain", "dB", 0.52760f},
    {"Lo Gain", "Lo Band Gain", "dB", 0.52760f},
    {"HiActive", "Hi Band Active", "", 1.0f},
    {"MidActiv", "Mid Band Active", "", 1.0f},
    {"LoActive", "Lo Band Active", "", 1.0f},
    {"Mode", "Mode", "", 0.0f},
    {"HiKnob 1", "Hi Knob 1", "", 0.0f},
    {"HiKnob 2", "Hi Knob 2", "", 0.0f},
    {"HiKnob 3", "Hi Knob 3", "", 0.0f},
    {"Hi Type", "Hi Engine Type", "", 0.0f},
    {"MidKnob1", "Mid Knob 1", "", 0.0f},
    {"MidKnob2", "Mid Knob 2", "", 0.0f},
    {"MidKnob3", "Mid Knob 3", "", 0.0f},
    {"Mid Type", "Mid Engine Type", "", 0.0f},
    {"LoKnob 1", "Lo Knob 1", "", 0.0f},
    {"LoKnob 2", "Lo Knob 2", "", 0.0f},
    {"LoKnob 3", "Lo Knob 3", "", 0.0f},
    {"Lo Type", "Lo Engine Type", "", 0.0f},
    {"FiltFreq", "Filter Frequency", "Hz", 1.0f},
    {"FiltResn", "Filter Resonance", "", 0.0f},
    {"Input", "Input Level", "dB", 0.72705f},
    {"Output", "Output Level", "dB", 0.72705f},
    {"Compress", "Compressor", "", 0.0f},
};

TEST_F(ZunParameters, DefinesTheTwentySixRowsWithTheirNamesUnitsAndDefaults)
{
    ASSERT_EQ(m.getParameterCount(), kNumParameters);
    for (int i = 0; i < kNumParameters; ++i)
    {
        EXPECT_EQ(name(i, 8), kRows[i].shortName) << i;
        EXPECT_EQ(name(i, 16), kRows[i].longName) << i;
        EXPECT_EQ(label(i), kRows[i].unit) << i;
        EXPECT_NEAR(m.getNormalised(i), kRows[i].normalisedDefault, 5e-6f) << i;
        // Nothing has been set yet, so each real value must still equal its default exactly.
        EXPECT_EQ(m.getReal(i), m.getDefault(i)) << i;
    }
}

TEST_F(ZunParameters, HostDisplaysTheWorkedTexts)
{
    // Leading spaces belong to the expected text. The value 0.5 is still Off for an active switch
    // but already Series for the mode. Eight engine types lie 1/7 apart, so the first change comes
    // at 1/14, about 0.07143: 0.0714 is Thru and 0.0715 is Fuzz.
    const struct
    {
        int index;
        float x;
        const char* text;
    } cases[] = {
        {kParamHiXOver, 0.5f, "3162"},        {kParamLoXOver, 0.5f, " 316"},
        {kParamHiGain, 0.715f, "   6"},       {kParamHiActive, 1.0f, "On"},
        {kParamMidActive, 0.5f, "Off"},       {kParamMode, 1.0f, "Series"},
        {kParamMode, 0.5f, "Series"},         {kParamMode, 0.49f, "Multi"},
        {kParamHiType, 2.0f / 7, "Saturate"}, {kParamMidType, 0.0714f, "Thru"},
        {kParamMidType, 0.0715f, "Fuzz"},     {kParamLoType, 1.0f, "RingMod"},
        {kParamHiKnob1, 0.5f, "0.50"},        {kParamLoKnob3, 1.0f, "1.00"},
        {kParamMidKnob2, 0.0f, "0.00"},       {kParamFiltResn, 0.25f, "0.25"},
        {kParamCompress, 0.333f, "0.33"},     {kParamFiltFreq, 0.0f, "40.0"},
        {kParamFiltFreq, 1.0f, "20000"},      {kParamInput, 0.5f, "  -7"},
        {kParamOutput, 0.5f, "  -7"},         {kParamHiXOver, 1.0f, "10000"},
    };
    for (const auto& c : cases)
    {
        m.setNormalised(c.index, c.x);
        EXPECT_EQ(display(c.index), c.text) << c.index << " at " << c.x;
    }
}

TEST_F(ZunParameters, EngineTypesShowEveryEngineName)
{
    const char* names[] = {"Thru", "Fuzz", "Saturate", "Distort", "Clip", "Warp", "Degrade", "RingMod"};
    for (int type = 0; type < 8; ++type)
    {
        // Dividing by 7 hits each type exactly: type 3 is set as about 0.42857 and must read back
        // as 3 and show "Distort".
        m.setNormalised(kParamLoType, type / 7.0f);
        EXPECT_EQ(m.getReal(kParamLoType), float(type));
        EXPECT_EQ(display(kParamLoType), names[type]) << type;
    }
}

TEST_F(ZunParameters, NameDisplaysAreCutOnlyBelowTheHostLength)
{
    m.setNormalised(kParamHiType, 2.0f / 7);
    EXPECT_EQ(display(kParamHiType, 8), "Saturate");
    EXPECT_EQ(display(kParamHiType, 4), "Satu");
    EXPECT_EQ(display(kParamHiType, 0), "");
    m.setNormalised(kParamMode, 1.0f);
    EXPECT_EQ(display(kParamMode, 3), "Ser");
    m.setNormalised(kParamHiKnob1, 0.5f);
    // Numbers are cut like names: "0.50" loses its last two characters.
    EXPECT_EQ(display(kParamHiKnob1, 2), "0.");
}

TEST_F(ZunParameters, OutOfRangeValuesDisplayWithinTheNameTables)
{
    // Values outside the range are accepted by the setters, so the display has to limit the index:
    // 5 shows the last mode name and -3 the first.
    m.setReal(kParamMode, 5.0f);
    EXPECT_EQ(display(kParamMode), "Series");
    m.setReal(kParamMode, -3.0f);
    EXPECT_EQ(display(kParamMode), "Multi");
    // In steps of 1/7 this would be type 21, far past the last name at 7.
    m.setNormalised(kParamHiType, 3.0f);
    EXPECT_EQ(display(kParamHiType), "RingMod");
    m.setNormalised(kParamHiType, -1.0f);
    EXPECT_EQ(display(kParamHiType), "Thru");
    // The value is kept as it is; with two decimals "123456.00" has nine characters, so the last
    // one is cut.
    m.setNormalised(kParamHiKnob1, 123456.0f);
    EXPECT_EQ(display(kParamHiKnob1), "123456.0") << "eight characters, the host buffer holds nine";
}

TEST_F(ZunParameters, FilterFrequencyIsWarpedForTheLadderFilter)
{
    // The expected values follow f / (f * 0.00002384848 + 0.37247932): 1000 Hz gives 1000 /
    // 0.39633, about 2523.16. 50000 Hz gives the same result as 20000 Hz, because the frequency is
    // limited to 20000 first.
    const struct
    {
        float hz;
        float warped;
    } cases[] = {{40.0f, 107.11f},
                 {1000.0f, 2523.16f},
                 {5000.0f, 10168.35f},
                 {20000.0f, 23544.68f},
                 {50000.0f, 23544.68f}};
    for (const auto& c : cases)
    {
        m.setReal(kParamFiltFreq, c.hz);
        EXPECT_NEAR(m.getProcessingValue(kParamFiltFreq), c.warped, 0.01f) << c.hz;
    }
    m.setReal(kParamHiXOver, 5000.0f);
    EXPECT_EQ(m.getProcessingValue(kParamHiXOver), 5000.0f) << "only the filter frequency is warped";
}

TEST_F(ZunParameters, FilterFrequencyAtItsDefaultIsNotTwentyKilohertz)
{
    const float f = 20000.0f;
    // Computed in float with the same formula, so the comparison can be exact; the result is about
    // 23544.68.
    EXPECT_EQ(m.getProcessingValue(kParamFiltFreq), f / (f * 0.00002384848f + 0.37247932f));
}

TEST_F(ZunParameters, InputAndOutputShareTheirCurveExceptAtTheBottom)
{
    // Zero is left out because the two curves part there: input ends at -40 dB and output at -60
    // dB, as checked below.
    for (float x : {0.001f, 0.1f, 0.5f, 0.9f, 1.0f})
    {
        m.setNormalised(kParamInput, x);
        m.setNormalised(kParamOutput, x);
        EXPECT_EQ(m.getReal(kParamInput), m.getReal(kParamOutput)) << x;
    }
    m.setNormalised(kParamInput, 0.5f);
    EXPECT_NEAR(m.getReal(kParamInput), -7.00f, 0.005f);
    m.setNormalised(kParamInput, 0.0f);
    m.setNormalised(kParamOutput, 0.0f);
    EXPECT_EQ(m.getReal(kParamInput), -40.0f);
    EXPECT_EQ(m.getReal(kParamOutput), -60.0f);
    m.setNormalised(kParamInput, 0.01f);
    m.setNormalised(kParamOutput, 0.01f);
    // -40 dB is the factor 10^(-40 / 20) = 0.01. The output may go lower, so the same position
    // gives it a smaller factor.
    EXPECT_FLOAT_EQ(m.getProcessingValue(kParamInput), 0.01f) << "clamped to -40 dB";
    EXPECT_LT(m.getProcessingValue(kParamOutput), 0.01f);
}

TEST_F(ZunParameters, BandGainsAndSwitchesGiveLinearFactors)
{
    m.setNormalised(kParamMidGain, 1.0f);
    // 3.98107 is 10^(12 / 20), so the top of the band gain is +12 dB.
    EXPECT_NEAR(m.getProcessingValue(kParamMidGain), 3.98107f, 5e-6f);
    m.setReal(kParamMidGain, 0.0f);
    EXPECT_EQ(m.getProcessingValue(kParamMidGain), 1.0f);
    m.setNormalised(kParamLoActive, 0.2f);
    EXPECT_EQ(m.getProcessingValue(kParamLoActive), 0.0f);
    m.setNormalised(kParamLoActive, 0.8f);
    EXPECT_EQ(m.getProcessingValue(kParamLoActive), 1.0f);
}

TEST_F(ZunParameters, UndefinedIndicesDisplayNothing)
{
    // One index below the table, the first one past it and one far outside.
    for (int index : {-1, int(kNumParameters), 1000})
    {
        EXPECT_EQ(display(index), "") << index;
        EXPECT_EQ(m.getProcessingValue(index), 0.0f);
    }
}
} // namespace

// Counts every operator new of this test binary, so that the reading paths can be shown allocation-free.
namespace
{
// Array allocations are counted as well, since the standard library's default operator new[] calls
// the replaced single-object form.
std::atomic<long> gAllocations{0};
} // namespace

// Kept out of line so that the compiler does not pair the inlined malloc and free across call sites.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation, so at least one byte
    // is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow form too (std::stable_sort's buffer uses it), so that every new pairs with the free below.
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}
// The compiler may call the sized form when it knows the type, so it has to end in free as well.
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

TEST_F(ZunParameters, SettingReadingAndDisplayingAllocateNothing)
{
    char buffer[kHostLength + 1];
    float sum = 0.0f;
    // The loop below holds no expectations, since those could allocate and disturb the count.
    const long before = gAllocations.load();
    for (int i = 0; i < kNumParameters; ++i)
    {
        m.setNormalised(i, 0.3f);
        m.setReal(i, m.getReal(i));
        sum += m.getNormalised(i) + m.getReal(i) + m.getProcessingValue(i);
        m.getName(i, buffer, kHostLength);
        m.getLabel(i, buffer, kHostLength);
        m.getDisplay(i, buffer, kHostLength);
    }
    EXPECT_EQ(gAllocations.load(), before);
    // Checking the sum puts the values read in the loop to use.
    EXPECT_GT(sum, 0.0f);
    // The name has sixteen characters, one more than libstdc++ stores inside the string object, so
    // the copy needs the heap and must move the counter.
    EXPECT_EQ(m.getLongName(kParamFiltFreq), "Filter Frequency");
    EXPECT_GT(gAllocations.load(), before) << "the counter sees a string copy";
}

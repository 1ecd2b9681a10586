#include "dsp/kqsp_osc.h"

#include "dsp/kqsp_system_rate.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
constexpr int kHalf = kqsp_osc::kTableSize / 2;
constexpr int kQuarter = kqsp_osc::kTableSize / 4;

// sin(2π i / 512) for i = 0 … 127, rounded to six decimals. The second quarter mirrors it as
// q[255 − i], so entries 127 and 128 are equal and entry 255 is 0.
constexpr float kQuarterSine[kQuarter] = {
    0.000000f, 0.012272f, 0.024541f, 0.036807f, 0.049068f, 0.061321f, 0.073565f, 0.085797f, 0.098017f,
    0.110222f, 0.122411f, 0.134581f, 0.146730f, 0.158858f, 0.170962f, 0.183040f, 0.195090f, 0.207111f,
    0.219101f, 0.231058f, 0.242980f, 0.254866f, 0.266713f, 0.278520f, 0.290285f, 0.302006f, 0.313682f,
    0.325310f, 0.336890f, 0.348419f, 0.359895f, 0.371317f, 0.382683f, 0.393992f, 0.405241f, 0.416430f,
    0.427555f, 0.438616f, 0.449611f, 0.460539f, 0.471397f, 0.482184f, 0.492898f, 0.503538f, 0.514103f,
    0.524590f, 0.534998f, 0.545325f, 0.555570f, 0.565732f, 0.575808f, 0.585798f, 0.595699f, 0.605511f,
    0.615232f, 0.624859f, 0.634393f, 0.643832f, 0.653173f, 0.662416f, 0.671559f, 0.680601f, 0.689541f,
    0.698376f, 0.707107f, 0.715731f, 0.724247f, 0.732654f, 0.740951f, 0.749136f, 0.757209f, 0.765167f,
    0.773010f, 0.780737f, 0.788346f, 0.795837f, 0.803208f, 0.810457f, 0.817585f, 0.824589f, 0.831470f,
    0.838225f, 0.844854f, 0.851355f, 0.857729f, 0.863973f, 0.870087f, 0.876070f, 0.881921f, 0.887640f,
    0.893224f, 0.898674f, 0.903989f, 0.909168f, 0.914210f, 0.919114f, 0.923880f, 0.928506f, 0.932993f,
    0.937339f, 0.941544f, 0.945607f, 0.949528f, 0.953306f, 0.956940f, 0.960431f, 0.963776f, 0.966976f,
    0.970031f, 0.972940f, 0.975702f, 0.978317f, 0.980785f, 0.983105f, 0.985278f, 0.987301f, 0.989177f,
    0.990903f, 0.992480f, 0.993907f, 0.995185f, 0.996313f, 0.997290f, 0.998118f, 0.998795f, 0.999322f,
    0.999699f, 0.999925f,
};

// The full cycle of the sine, built from the quarter as fillMirrored builds it.
constexpr std::array<float, kqsp_osc::kTableSize> mirroredSine() noexcept
{
    std::array<float, kqsp_osc::kTableSize> sine{};
    for (int i = 0; i < kQuarter; ++i)
        sine[i] = kQuarterSine[i];
    for (int i = kQuarter; i < kHalf; ++i)
        sine[i] = kQuarterSine[kHalf - 1 - i];
    for (int i = kHalf; i < kqsp_osc::kTableSize; ++i)
        sine[i] = -sine[i - kHalf];
    return sine;
}

// Waveform numbers.
constexpr int kSine = 0;
constexpr int kSquare = 1;
constexpr int kTriangle = 2;
constexpr int kRisingSaw = 4;
constexpr int kPulse52 = 5;
constexpr int kPulse128 = 6;
constexpr int kPulse170 = 9;
constexpr int kUnipolarSine = 10;
constexpr int kUnipolarSquare = 11;
constexpr int kUnipolarTriangle = 12;
constexpr int kRisingRamp = 13;
constexpr int kThreeSteps = 20;
constexpr int kFirstStaircase = 21;
constexpr int kLastStaircase = 26;

// Staircases 21 … 26: number of steps and entries per step, from −1 to +1.
struct Staircase
{
    int steps;
    int entriesPerStep;
};
constexpr Staircase kStaircases[kLastStaircase - kFirstStaircase + 1] = {
    {4, 128}, {5, 102}, {7, 73}, {9, 56}, {13, 39}, {17, 30},
};

// Quarter wave q[0 … 127] into a full cycle: q[i], then q[255 − i], then the first half negated.
void fillMirrored(float* table, const float* quarter) noexcept
{
    for (int i = 0; i < kQuarter; ++i)
        table[i] = quarter[i];
    for (int i = kQuarter; i < kHalf; ++i)
        table[i] = quarter[kHalf - 1 - i];
    for (int i = kHalf; i < kqsp_osc::kTableSize; ++i)
        table[i] = -table[i - kHalf];
}

void fillPulse(float* table, int highEntries, float high, float low) noexcept
{
    for (int i = 0; i < kqsp_osc::kTableSize; ++i)
        table[i] = i < highEntries ? high : low;
}
} // namespace

alignas(64) const std::array<float, kqsp_osc::kTableSize> kqsp_osc::kSharedSine = mirroredSine();

void kqsp_osc::init() noexcept
{
    frequency = 0.0f;
    phase = 0.0f;
    increment = 0.0f;
    lastOutput = 0.0f;
    polarity = 1.0f;
    set(kMsgWaveform, 0.0f);
}

void kqsp_osc::set(int message, float value) noexcept
{
    switch (message)
    {
    case kMsgFrequency:
        frequency = value;
        retune(kqsp_systemInverseSampleRate());
        break;
    case kMsgPhase:
        phase = value / 360.0f * static_cast<float>(kTableSize);
        break;
    case kMsgPolarity:
        polarity = value == 0.0f ? 1.0f : -1.0f;
        rebuildTable();
        break;
    case kMsgWaveform:
        waveform = static_cast<std::int32_t>(value);
        rebuildTable();
        break;
    default:
        break;
    }
}

void kqsp_osc::retune(float inverseRate) noexcept
{
    // At a frequency of the sample rate or more one sample steps a whole cycle or more. The step is taken
    // modulo the table, which visits the same phases, so the single wrap in tick keeps the phase inside
    // the table; fmod is exact, so a step within the table stays bit for bit. A step that is not finite
    // (a rate so low that its inverse overflows) would make the phase not-a-number: it stands still.
    const float step = frequency * static_cast<float>(kTableSize) * inverseRate;
    increment = std::isfinite(step) ? std::fmod(step, static_cast<float>(kTableSize)) : 0.0f;
}

void kqsp_osc::rebuildTable() noexcept
{
    switch (waveform)
    {
    case kSine:
    case kUnipolarSine:
        fillMirrored(table, kQuarterSine);
        if (waveform == kUnipolarSine)
            for (float& v : table)
                v = 0.5f + 0.5f * v;
        break;
    case kSquare:
        fillPulse(table, kHalf, 1.0f, -1.0f);
        break;
    case kTriangle:
    case kUnipolarTriangle:
    {
        float quarter[kQuarter];
        for (int i = 0; i < kQuarter; ++i)
            quarter[i] = static_cast<float>(i) / 128.0f;
        fillMirrored(table, quarter);
        if (waveform == kUnipolarTriangle)
        {
            // 0.5 + i / 256 rising, mirrored; the second half is 1 minus the first.
            for (int i = 0; i < kHalf; ++i)
                table[i] = 0.5f + 0.5f * table[i];
            for (int i = kHalf; i < kTableSize; ++i)
                table[i] = 1.0f - table[i - kHalf];
        }
        break;
    }
    case kRisingSaw:
        for (int i = 0; i < kTableSize; ++i)
            table[i] = 2.0f * static_cast<float>(i) / 512.0f - 1.0f;
        break;
    case kPulse52:
        fillPulse(table, 52, 1.0f, -1.0f);
        break;
    case kPulse128:
        fillPulse(table, 128, 1.0f, -1.0f);
        break;
    case kPulse170:
        fillPulse(table, 170, 1.0f, -1.0f);
        break;
    case kUnipolarSquare:
        fillPulse(table, kHalf, 1.0f, 0.0f);
        break;
    case kRisingRamp:
        for (int i = 0; i < kTableSize; ++i)
            table[i] = static_cast<float>(i) / 512.0f;
        break;
    case kThreeSteps:
        for (int i = 0; i < kTableSize; ++i)
            table[i] = i < 170 ? -1.0f : (i < 341 ? 0.0f : 1.0f);
        break;
    default:
        if (waveform >= kFirstStaircase && waveform <= kLastStaircase)
        {
            // Entries after the last step keep what they held.
            const Staircase stairs = kStaircases[waveform - kFirstStaircase];
            const float stepHeight = 2.0f / static_cast<float>(stairs.steps - 1);
            for (int step = 0; step < stairs.steps; ++step)
                for (int j = 0; j < stairs.entriesPerStep; ++j)
                    table[step * stairs.entriesPerStep + j] = -1.0f + static_cast<float>(step) * stepHeight;
        }
        // Waveforms 3, 7, 8, 14 … 19 and above 26 leave the table as it was.
        break;
    }
    if (polarity < 0.0f)
        for (float& v : table)
            v = -v;
    // Compared rather than inferred from the settings: waveforms that keep entries and inversions that
    // cancel can bring the sine back, and only equal bits give the same ticks.
    tickValues = std::memcmp(table, kSharedSine.data(), sizeof table) == 0 ? kSharedSine.data() : table;
}

// The fields copyFrom copies take 40 bytes before the table: a new field changes the size and must be
// copied there too.
static_assert(sizeof(kqsp_osc) == 40 + sizeof(float) * kqsp_osc::kTableSize);

void kqsp_osc::copyFrom(const kqsp_osc& other) noexcept
{
    frequency = other.frequency;
    phase = other.phase;
    increment = other.increment;
    lastOutput = other.lastOutput;
    polarity = other.polarity;
    waveform = other.waveform;
    std::memcpy(table, other.table, sizeof table);
    tickValues = other.readsSharedSine() ? kSharedSine.data() : table;
}

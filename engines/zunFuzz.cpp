#include "engines/zunFuzz.h"

#include "dsp/kqsp_four_lanes.h"
#include "engines/zunFuzzTable.h"

#include <cstdint>

namespace
{
constexpr double kDriveRange = 31.415926536; // 10π: amount 1 drives by 1 + 10π ≈ 32.4
constexpr double kTableScale = 255.0;        // a = ±1 lands on entries 1 and 511
constexpr double kTableCentre = 256.0;       // a = 0 lands on entry 256, not on the zero at 255
constexpr int kLastEntry = kFuzzTableSize - 1;
} // namespace

// One sample as the pair step gives it (lane 1 idle), so that process and the vector forms share the
// step's formula.
float zunFuzz::process(float x) noexcept
{
    lastOutput = kqsp_simd::first(shapePair(kqsp_simd::first4(x), kqsp_simd::fill2(drive())));
    return lastOutput;
}

void zunFuzz::setKnob(int knob, float value) noexcept
{
    if (knob == kEngineKnob1) amount = value;
}

const zunFuzz::StepConstants zunFuzz::kStepConstants = []
{
    StepConstants constants{kqsp_simd::fill2(kDriveRange),
                            kqsp_simd::fill2(1.0),
                            kqsp_simd::fill2(kTableScale),
                            kqsp_simd::fill2(kTableCentre),
                            kqsp_simd::fill4(1.0f),
                            kqsp_simd::fill4(-1.0f),
                            {}};
    for (int i = 0; i <= kFuzzTableSize; ++i)
        constants.curve[i] = static_cast<double>(zunFuzzTable[i < kLastEntry ? i : kLastEntry]);
    return constants;
}();

// The table position of four samples (or, for a pair of channels, two): the drive and the position in
// double pairs, the limits chosen per lane (no data-dependent branch). The drive pair holds lanes 0 and 1
// (and again 2 and 3 for four).
template <int lanes>
[[gnu::always_inline]] inline kqsp_simd::f32x4 zunFuzz::position(kqsp_simd::f32x4 x,
                                                                 kqsp_simd::f64x2 drive) noexcept
{
    static_assert(lanes == 2 || lanes == 4);
    const StepConstants& k = kStepConstants;
    const auto highHalf = [](kqsp_simd::f32x4 v) { return kqsp_simd::highToLow(v, v); };
    // A double step on each half of float lanes, rounded back to floats (the high half only for four).
    const auto inDouble = [&](auto step, kqsp_simd::f32x4 u)
    {
        const kqsp_simd::f32x4 low = kqsp_simd::toFloat(step(kqsp_simd::lowToDouble(u)));
        if constexpr (lanes == 2)
            return low;
        else
            return kqsp_simd::lowToHigh(low, kqsp_simd::toFloat(step(kqsp_simd::lowToDouble(highHalf(u)))));
    };
    kqsp_simd::f32x4 a = inDouble([&](kqsp_simd::f64x2 xd) { return kqsp_simd::mul(drive, xd); }, x);
    // Above +1, below -1, not a number (which would index far outside the table): max(-1, a) passes a
    // not-a-number on (its second operand), and so does min(1, ...); the mask of ordered lanes then
    // clears it. Three short steps on the sample's chain where two choices by mask took five.
    a = kqsp_simd::bitAnd(kqsp_simd::minimum(k.upperLimit, kqsp_simd::maximum(k.lowerLimit, a)),
                          kqsp_simd::ordered(a, a));
    return inDouble(
        [&](kqsp_simd::f64x2 ad) { return kqsp_simd::add(kqsp_simd::mul(ad, k.scale), k.centre); }, a);
}

// Four samples per step: the interpolation between the looked-up neighbours in double, read from the
// curve in double (two loads per pair of lanes and neighbour, no conversion, no limit on the upper
// index). The level is 1, so its product is left out.
[[gnu::always_inline]] inline kqsp_simd::f32x4 zunFuzz::shape(kqsp_simd::f32x4 x,
                                                              kqsp_simd::f64x2 drive) noexcept
{
    static_assert(kLevel == 1.0);
    const StepConstants& k = kStepConstants;
    const kqsp_simd::f32x4 p = position<4>(x, drive);
    const kqsp_simd::i32x4 index = kqsp_simd::truncateToInt(p);
    const kqsp_simd::f32x4 f = kqsp_simd::sub(p, kqsp_simd::toFloat(index));
    alignas(16) std::uint32_t entry[4]; // 1 … 511
    kqsp_simd::storeInt4(entry, index);
    const auto interpolate = [&](kqsp_simd::f32x4 fs, std::uint32_t first, std::uint32_t second)
    {
        const kqsp_simd::f64x2 below =
            kqsp_simd::loadHigh2(kqsp_simd::loadFirst2(k.curve + first), k.curve + second);
        const kqsp_simd::f64x2 above =
            kqsp_simd::loadHigh2(kqsp_simd::loadFirst2(k.curve + first + 1), k.curve + second + 1);
        const kqsp_simd::f64x2 fd = kqsp_simd::lowToDouble(fs);
        return kqsp_simd::toFloat(
            kqsp_simd::add(kqsp_simd::mul(kqsp_simd::sub(k.one, fd), below), kqsp_simd::mul(fd, above)));
    };
    return kqsp_simd::lowToHigh(interpolate(f, entry[0], entry[1]),
                                interpolate(kqsp_simd::highToLow(f, f), entry[2], entry[3]));
}

// A pair of channels (1-frame blocks, nothing else to overlap with): its two entries come straight
// from the register rather than through memory, where a scalar load waits for the vector store, and
// they index the curve in double, two loads per neighbour and no conversion, without a limit on the
// upper index (the curve's entry 512). The indices are 1 … 511 (0 … 512 would do), so they are taken
// as unsigned, which needs no sign extension.
[[gnu::always_inline]] inline kqsp_simd::f32x4 zunFuzz::shapePair(kqsp_simd::f32x4 x,
                                                                  kqsp_simd::f64x2 drive) noexcept
{
    static_assert(kLevel == 1.0);
    const StepConstants& k = kStepConstants;
    const kqsp_simd::f32x4 p = position<2>(x, drive);
    const kqsp_simd::i32x4 index = kqsp_simd::truncateToInt(p);
    const kqsp_simd::f32x4 f = kqsp_simd::sub(p, kqsp_simd::toFloat(index));
    const double* left = k.curve + static_cast<std::uint32_t>(kqsp_simd::first(index));
    const double* right =
        k.curve + static_cast<std::uint32_t>(kqsp_simd::first(kqsp_simd::permute<1, 1, 1, 1>(index)));
    const kqsp_simd::f64x2 below = kqsp_simd::loadHigh2(kqsp_simd::loadFirst2(left), right);
    const kqsp_simd::f64x2 above = kqsp_simd::loadHigh2(kqsp_simd::loadFirst2(left + 1), right + 1);
    const kqsp_simd::f64x2 fd = kqsp_simd::lowToDouble(f);
    return kqsp_simd::toFloat(
        kqsp_simd::add(kqsp_simd::mul(kqsp_simd::sub(k.one, fd), below), kqsp_simd::mul(fd, above)));
}

double zunFuzz::drive() const noexcept
{
    return 1.0 + static_cast<double>(amount) * kDriveRange;
}

void zunFuzz::processBlock(float* samples, int count) noexcept
{
    if (count <= 0) return;
    const kqsp_simd::f64x2 driveLanes = kqsp_simd::fill2(drive());
    kqsp_forEachFour(samples, count, [&](kqsp_simd::f32x4 x) { return shape(x, driveLanes); });
    lastOutput = samples[count - 1];
}

kqsp_simd::f32x4 zunFuzz::processPair(zunDistortEngine& right, kqsp_simd::f32x4 samples) noexcept
{
    auto& other = static_cast<zunFuzz&>(right);
    // Both drives 1 + amount × 10π in one double step, each lane as drive() forms it.
    const kqsp_simd::f64x2 driveLanes = kqsp_simd::add(
        kStepConstants.one,
        kqsp_simd::mul(kqsp_simd::lowToDouble(pairLanes(amount, other.amount)), kStepConstants.driveRange));
    const kqsp_simd::f32x4 y = shapePair(samples, driveLanes);
    lastOutput = leftLane(y);
    other.lastOutput = rightLane(y);
    return y;
}

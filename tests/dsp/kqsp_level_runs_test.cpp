#include "dsp/kqsp_level_runs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
// Every group of four consecutive floats of the compressor's ranges in an optimised build; under the
// sanitizers or without optimisation every 257th group.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
constexpr uint32_t kGroupStep = 4 * 257;
#else
constexpr uint32_t kGroupStep = 4;
#endif
constexpr uint32_t kSampledStep = 4 * 4099;
constexpr int kMostReported = 20;

bool sameFloat(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

using Four = kqsp_simd::f32x4 (*)(kqsp_simd::f32x4);
using One = float (*)(float);

/// Checks each lane of the four-lane form against the scalar form on the lanes given.
int countMismatches(Four four, One one, const float (&lanes)[4], int reported)
{
    alignas(16) float got[4];
    kqsp_simd::store4(got, four(kqsp_simd::loadUnaligned4(lanes)));
    int mismatches = 0;
    for (int lane = 0; lane < 4; ++lane)
        if (!sameFloat(got[lane], one(lanes[lane])))
        {
            ++mismatches;
            if (reported + mismatches <= kMostReported)
                ADD_FAILURE() << std::hexfloat << "lane " << lane << ", x = " << lanes[lane] << ": "
                              << got[lane] << " instead of " << one(lanes[lane]);
        }
    return mismatches;
}

/// Groups of four consecutive bit patterns from `first` to `last` (one sign), every step-th pattern.
void expectSameAsScalar(float first, float last, uint32_t step, Four four, One one)
{
    const uint32_t from = std::bit_cast<uint32_t>(first), to = std::bit_cast<uint32_t>(last);
    const uint32_t low = std::min(from, to), high = std::max(from, to);
    int mismatches = 0;
    for (uint64_t bits = low; bits + 3 <= high && mismatches < kMostReported; bits += step)
    {
        float lanes[4];
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = std::bit_cast<float>(static_cast<uint32_t>(bits + lane));
        mismatches += countMismatches(four, one, lanes, mismatches);
    }
}

/// Each odd value in each lane, the other lanes ordinary: the whole group falls back to the scalar form,
/// and every lane must still come out as the scalar form's.
void expectOddLanesTaken(const std::vector<float>& odd, float ordinary, Four four, One one)
{
    int mismatches = 0;
    for (float x : odd)
        for (int lane = 0; lane < 4; ++lane)
        {
            float lanes[4] = {ordinary, std::nextafter(ordinary, 0.0f), ordinary * 0.75f, ordinary * 1.25f};
            lanes[lane] = x;
            mismatches += countMismatches(four, one, lanes, mismatches);
        }
}

kqsp_simd::f32x4 levelFour(kqsp_simd::f32x4 x)
{
    return kqsp_levelDbFour(x);
}
float levelOne(float x)
{
    return kqsp_levelDb(x);
}
kqsp_simd::f32x4 powerFour(kqsp_simd::f32x4 x)
{
    return kqsp_powerOfTenFour(x);
}
float powerOne(float x)
{
    return kqsp_powerOfTen(x);
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kSmallestNormal = std::numeric_limits<float>::min();
} // namespace

TEST(KqspLevelRuns, LevelOfFourMatchesTheScalarFormOnEveryEnvelopeFromMinus100To20Db)
{
    expectSameAsScalar(1e-5f, 10.0f, kGroupStep, levelFour, levelOne);
}

TEST(KqspLevelRuns, LevelOfFourMatchesTheScalarFormAcrossTheWholeNormalRange)
{
    expectSameAsScalar(kSmallestNormal, std::numeric_limits<float>::max(), kSampledStep, levelFour, levelOne);
}

TEST(KqspLevelRuns, PowerOfFourMatchesTheScalarFormOnEveryExponentOfReductionsUpTo80Db)
{
    expectSameAsScalar(-4.0f, -0x1p-14f, kGroupStep, powerFour, powerOne);
}

TEST(KqspLevelRuns, PowerOfFourMatchesTheScalarFormOnBothSignsBeyondTheFastRange)
{
    expectSameAsScalar(kSmallestNormal, 40.0f, kSampledStep, powerFour, powerOne);
    expectSameAsScalar(-kSmallestNormal, -40.0f, kSampledStep, powerFour, powerOne);
}

// The largest and smallest scales the vector form applies to its mantissa (2^+-123 and their neighbours),
// by both signs of the row's shift, in every lane position.
TEST(KqspLevelRuns, PowerOfFourMatchesTheScalarFormAtTheEndsOfTheFastRange)
{
    using kqsp_level_detail::kLargestPower;
    const float top = static_cast<float>(kLargestPower);
    const float groups[][4] = {
        {top, std::nextafter(top, 0.0f), -top, std::nextafter(-top, 0.0f)},
        {-top, top, 36.99f, -36.99f},
        {0.0f, -0.0f, 0x1p-20f, -0x1p-20f},
        {1.0f / 64, -1.0f / 64, 0.5f, -0.5f},
    };
    int mismatches = 0;
    for (const auto& group : groups)
        mismatches += countMismatches(powerFour, powerOne, group, mismatches);
    EXPECT_EQ(mismatches, 0);
}

// Values outside the vector form's range, and values whose rounding to float is in doubt, in any lane.
TEST(KqspLevelRuns, GroupsWithALaneTheVectorFormCannotTakeMatchTheScalarForm)
{
    using namespace kqsp_level_detail;
    std::vector<float> oddEnvelopes = {0.0f, -0.0f, -1.0f, 1e-40f, kInf, -kInf, kNaN};
    std::vector<float> oddExponents = {37.5f, -38.0f, kInf, -kInf, kNaN};
    // Some envelopes and exponents whose double result lies in the doubt window.
    for (uint32_t bits = std::bit_cast<uint32_t>(1e-3f);
         bits < std::bit_cast<uint32_t>(10.0f) && oddEnvelopes.size() < 12; ++bits)
        if (roundingInDoubt(levelDbNear(std::bit_cast<float>(bits))))
            oddEnvelopes.push_back(std::bit_cast<float>(bits));
    for (uint32_t bits = std::bit_cast<uint32_t>(-0x1p-10f);
         bits < std::bit_cast<uint32_t>(-4.0f) && oddExponents.size() < 10; ++bits)
        if (roundingInDoubt(powerOfTenNear(std::bit_cast<float>(bits))))
            oddExponents.push_back(std::bit_cast<float>(bits));
    ASSERT_GE(oddEnvelopes.size(), 12u);
    ASSERT_GE(oddExponents.size(), 10u);
    expectOddLanesTaken(oddEnvelopes, 0.3f, levelFour, levelOne);
    expectOddLanesTaken(oddExponents, -0.7f, powerFour, powerOne);
}

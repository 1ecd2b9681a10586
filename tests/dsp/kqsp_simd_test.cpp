/*
 * These tests feed small vectors through the kqsp_simd wrappers and compare the results with plain
 * C++ expressions or hand-worked constants. Values that need exact comparison leave the vector
 * through lanesOf and bitsOf, while masks are read as integers through signMask. The table kPairs
 * is shared by the minimum/maximum, comparison and zeroWhere tests, so an edge case added there
 * reaches all three. The tests keep no mutable shared state and can run in any order.
 */
#include "dsp/simd/kqsp_simd.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// The operations whose result a machine's own instructions could give otherwise, held to the scalar
// definition on whichever back end this build uses.

namespace
{
namespace simd = kqsp_simd;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Floating-point == would accept -0 for +0 and reject a NaN that equals the expected one, so exact
// results are compared as bits.
std::uint32_t bitsOf(float x)
{
    return std::bit_cast<std::uint32_t>(x);
}

struct Lanes
{
    float v[4];
};
// Index 0 of the result is the lane that make4 takes as its first argument.
Lanes lanesOf(simd::f32x4 x)
{
    alignas(16) Lanes l;
    simd::store4(l.v, x);
    return l;
}

struct PairCase
{
    float a, b;
};
// Order matters, so unequal, zero and NaN pairs appear both ways round. The last pair is
// subnormal: arithmetic that flushed such values to zero would see two equal numbers instead of a
// < b.
const PairCase kPairs[] = {{1.0f, 2.0f}, {2.0f, 1.0f}, {0.0f, -0.0f}, {-0.0f, 0.0f},    {kNaN, 1.0f},
                           {1.0f, kNaN}, {kNaN, kNaN}, {kInf, -kInf}, {-1e-40f, 1e-40f}};

TEST(KqspSimd, MinimumAndMaximumGiveTheSecondOperandUnlessTheFirstIsStrictlyBeyondIt)
{
    for (const PairCase& c : kPairs)
    {
        const simd::f32x4 a = simd::fill4(c.a), b = simd::fill4(c.b);
        // These ternaries are the definition under test. With (0, -0) neither comparison holds, so
        // both give b, which is -0; with (NaN, 1) both give 1, and with (1, NaN) both give NaN.
        const float lowest = c.a < c.b ? c.a : c.b;
        const float highest = c.a > c.b ? c.a : c.b;
        for (int lane = 0; lane < 4; ++lane)
        {
            EXPECT_EQ(bitsOf(lanesOf(simd::minimum(a, b)).v[lane]), bitsOf(lowest)) << c.a << " " << c.b;
            EXPECT_EQ(bitsOf(lanesOf(simd::maximum(a, b)).v[lane]), bitsOf(highest)) << c.a << " " << c.b;
        }
        // Widening a float to double is exact, so the choice made in double matches the one made
        // in float.
        const double dLowest = static_cast<double>(c.a) < c.b ? c.a : c.b;
        const simd::f64x2 d = simd::minimum(simd::fill2(c.a), simd::fill2(c.b));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(simd::first(d)), std::bit_cast<std::uint64_t>(dLowest));
        EXPECT_EQ(bitsOf(simd::first(simd::maximumFirst(simd::first4(c.a), simd::first4(c.b)))),
                  bitsOf(highest));
    }
}

TEST(KqspSimd, ComparisonsWithANotANumberAreFalseAndTheirNegationsTrue)
{
    for (const PairCase& c : kPairs)
    {
        const simd::f32x4 a = simd::fill4(c.a), b = simd::fill4(c.b);
        // One bit per lane, so a comparison that holds in all four lanes reads 0xf; the two-lane
        // double mask below reads 0x3.
        const int all = 0xf;
        EXPECT_EQ(simd::signMask(simd::less(a, b)), c.a < c.b ? all : 0);
        EXPECT_EQ(simd::signMask(simd::lessEqual(a, b)), c.a <= c.b ? all : 0);
        EXPECT_EQ(simd::signMask(simd::greater(a, b)), c.a > c.b ? all : 0);
        EXPECT_EQ(simd::signMask(simd::equal(a, b)), c.a == c.b ? all : 0);
        // Not the same as a >= b: for (NaN, 1) the negation holds and 0xf is expected, where >=
        // would give 0.
        EXPECT_EQ(simd::signMask(simd::notLess(a, b)), !(c.a < c.b) ? all : 0);
        EXPECT_EQ(simd::signMask(simd::ordered(a, b)), !std::isnan(c.a) && !std::isnan(c.b) ? all : 0);
        const simd::f64x2 nle = simd::notLessEqual(simd::fill2(c.a), simd::fill2(c.b));
        EXPECT_EQ(simd::signMask(nle), !(c.a <= c.b) ? 0x3 : 0);
    }
}

TEST(KqspSimd, TruncationGivesTheLowestIntegerOutsideTheRangeAndForNotANumber)
{
    // 2147483520 is 2^31 - 128, the largest float below 2^31. -2^31 itself is in range, while 2^31
    // is the first value too large. A plain C++ cast is undefined for the out-of-range inputs, so
    // the expected values are written out.
    const struct
    {
        float x;
        std::int32_t expected;
    } cases[] = {{1.75f, 1},
                 {-1.75f, -1},
                 {-0.0f, 0},
                 {2147483520.0f, 2147483520},
                 {-2147483648.0f, std::numeric_limits<std::int32_t>::min()},
                 {2147483648.0f, std::numeric_limits<std::int32_t>::min()},
                 {-3e9f, std::numeric_limits<std::int32_t>::min()},
                 {kInf, std::numeric_limits<std::int32_t>::min()},
                 {kNaN, std::numeric_limits<std::int32_t>::min()}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(simd::first(simd::truncateToInt(simd::fill4(c.x))), c.expected) << c.x;
        EXPECT_EQ(simd::truncateToInt(c.x), c.expected) << c.x;
    }
}

// The choices of the formulas written once for a float and four lanes give the same in both: +0 where the
// mask holds (not -0, nor the other operand's sign), and "every lane" only when all four hold.
TEST(KqspSimd, ZeroWhereAndAllSetAgreeBetweenAFloatAndItsLanes)
{
    for (const PairCase& c : kPairs)
    {
        const bool holds = c.a > c.b;
        const float scalar = simd::zeroWhere(simd::greater(c.a, c.b), c.b);
        const simd::f32x4 lanes =
            simd::zeroWhere(simd::greater(simd::fill4(c.a), simd::fill4(c.b)), simd::fill4(c.b));
        // 0u is the pattern of +0. For (0, -0) the mask is false, so b must come through with its
        // sign bit set.
        EXPECT_EQ(bitsOf(scalar), holds ? 0u : bitsOf(c.b)) << c.a << " " << c.b;
        EXPECT_EQ(bitsOf(lanesOf(lanes).v[2]), bitsOf(scalar)) << c.a << " " << c.b;
        EXPECT_EQ(simd::allSet(simd::greater(c.a, c.b)), holds);
        EXPECT_EQ(simd::allSet(simd::greater(simd::fill4(c.a), simd::fill4(c.b))), holds);
    }
    // The failing lane is put last, then first, so a test of only one end of the mask would be
    // caught.
    EXPECT_FALSE(simd::allSet(simd::less(simd::make4(0.0f, 0.0f, 0.0f, 2.0f), simd::fill4(1.0f))));
    EXPECT_FALSE(simd::allSet(simd::less(simd::make4(2.0f, 0.0f, 0.0f, 0.0f), simd::fill4(1.0f))));
}

TEST(KqspSimd, DoubleToFloatAndBackRoundsToFloat)
{
    // -1e-300 is too small for a float and becomes -0, whose sign must survive the way back; hence
    // the bit comparison below.
    const simd::f64x2 x = simd::make2(0.1, -1e-300);
    alignas(16) double back[2];
    simd::store2(back, simd::lowToDouble(simd::toFloat(x)));
    EXPECT_EQ(back[0], static_cast<double>(0.1f));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back[1]), std::bit_cast<std::uint64_t>(-0.0));
    const Lanes l = lanesOf(simd::toFloat(x));
    // toFloat fills only two lanes from its input; the upper two must be +0.
    EXPECT_EQ(bitsOf(l.v[2]), 0u);
    EXPECT_EQ(bitsOf(l.v[3]), 0u);
}

TEST(KqspSimd, LaneMovesPickTheNamedLanes)
{
    const simd::f32x4 a = simd::make4(0.0f, 1.0f, 2.0f, 3.0f);
    const simd::f32x4 b = simd::make4(4.0f, 5.0f, 6.0f, 7.0f);
    const struct
    {
        simd::f32x4 got;
        // In shuffle the first two indices pick from a and the last two from b: a[3], a[0], b[1],
        // b[2] give 3, 0, 5, 6.
        Lanes expected;
    } cases[] = {{simd::shuffle<3, 0, 1, 2>(a, b), {{3, 0, 5, 6}}},
                 {simd::highToLow(a, b), {{6, 7, 2, 3}}},
                 {simd::lowToHigh(a, b), {{0, 1, 4, 5}}},
                 {simd::interleaveLow(a, b), {{0, 4, 1, 5}}},
                 {simd::first4(9.0f), {{9, 0, 0, 0}}},
                 {simd::loadPair(lanesOf(b).v), {{4, 5, 0, 0}}}};
    for (const auto& c : cases)
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(lanesOf(c.got).v[lane], c.expected.v[lane]) << lane;
    const simd::i32x4 i = simd::makeInt4(10, 11, 12, 13);
    EXPECT_EQ(simd::first(simd::permute<2, 0, 0, 0>(i)), 12);
    EXPECT_EQ(simd::first(simd::interleaveHigh64(i, i)), 12);
    // Lane 0 is bit 0. The sign bit itself is read, so -0 counts: lanes 0 and 2 give binary 0101.
    EXPECT_EQ(simd::signMask(simd::make4(-1.0f, 1.0f, -0.0f, 0.0f)), 0x5);
    EXPECT_EQ(simd::signMask(simd::make2(1.0, -0.0)), 0x2);
}

TEST(KqspSimd, IntegerShiftsAndWrappingArithmetic)
{
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const simd::i32x4 x = simd::fillInt4(lowest);
    // -2^31 divides by 16 without remainder, so division and the sign-filling shift agree on
    // -2^27. The logical shift below brings in zeros and gives +2^27.
    EXPECT_EQ(simd::first(simd::shiftRightArithmetic<4>(x)), lowest / 16);
    EXPECT_EQ(simd::first(simd::shiftRight<4>(x)), 1 << 27);
    EXPECT_EQ(simd::first(simd::shiftLeft<1>(simd::fillInt4(0x40000001))),
              static_cast<std::int32_t>(0x80000002u));
    EXPECT_EQ(simd::first(simd::sub(x, simd::fillInt4(1))), std::numeric_limits<std::int32_t>::max());
    // Two 64-bit lanes: the borrow crosses the low word.
    const simd::i32x4 wide = simd::sub64(simd::makeInt4(0, 1, 0, 0), simd::makeInt4(1, 0, 0, 0));
    // The low lane pair holds 2^32, and taking 1 away leaves 0x00000000ffffffff: low word -1, high
    // word 0. Separate 32-bit subtraction would leave the high word at 1.
    EXPECT_EQ(simd::first(wide), -1);
    EXPECT_EQ(simd::first(simd::permute<1, 1, 1, 1>(wide)), 0);
    // Bit 0 moved up by 63 becomes the sign bit of the first double, which signMask reports as bit
    // 0.
    EXPECT_EQ(simd::signMask(simd::asDouble(simd::shiftLeft64<63>(simd::makeInt4(1, 0, 0, 0)))), 0x1);
    EXPECT_EQ(simd::first(simd::shiftRight64<32>(simd::makeInt4(0, 7, 0, 0))), 7);
}
} // namespace

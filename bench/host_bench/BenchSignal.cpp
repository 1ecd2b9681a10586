#include "BenchSignal.h"

namespace
{
/// xorshift32: a fixed, platform-independent sequence (no library generator whose output may change).
uint32_t nextRandom(uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

constexpr double kTwoTo32 = 4294967296.0;
} // namespace

BenchSignal::BenchSignal(size_t frames, float peak, uint32_t seed) : left(frames), right(frames)
{
    uint32_t state = seed != 0 ? seed : 1; // xorshift never leaves 0
    const auto sample = [&]()
    { return static_cast<float>((nextRandom(state) / kTwoTo32 * 2.0 - 1.0) * peak); };
    for (size_t i = 0; i < frames; ++i)
    {
        left[i] = sample();
        right[i] = sample();
    }
}

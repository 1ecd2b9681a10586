/*
 * Spills the pair to an aligned array so that each engine rewrites its own lane in place; lanes 2
 * and 3 return unchanged.
 */
#include "engines/zunDistortEngine.h"

__m128 zunDistortEngine::processApart(zunDistortEngine& right, __m128 samples) noexcept
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, samples);
    processBlock(&lanes[0], 1);
    right.processBlock(&lanes[1], 1);
    return _mm_load_ps(lanes);
}

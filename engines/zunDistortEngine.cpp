#include "engines/zunDistortEngine.h"

void zunDistortEngine::processApart(zunDistortEngine& right, float& leftSample, float& rightSample) noexcept
{
    processBlock(&leftSample, 1);
    right.processBlock(&rightSample, 1);
}

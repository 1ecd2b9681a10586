#pragma once
// Base of the memoryless waveshapers: a drive (input multiplier) and, for the shapers that blend, a wet
// share. Leaf classes supply the shaping function as their process. Same threading as every block.

#include "dsp/kqsp_block.h"
#include "dsp/kqsp_relaxed.h"

class kqsp_distort : public kqsp_block
{
public:
    /// Input multiplier applied before the shaping function.
    virtual void setDrive(float driveLinear) noexcept { drive = driveLinear; }
    /// Wet share 0..1; shapers that do not blend ignore it.
    virtual void setMix(float) noexcept {}

    float getDrive() const noexcept { return drive; }

protected:
    kqsp_distort() = default;

    kqsp_relaxed<float> drive = 1.0f;
};

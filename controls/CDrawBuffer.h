#pragma once
// A waveform view: it takes blocks of samples (nominally -1..1), keeps every n-th one as a point of a
// ring one point per pixel column wide, at y = top + (1 - sample) x scale with scale = height / 2, and
// draws the points from the oldest (left) to the newest (right) as a connected line. GUI thread only.

#include "controls/CView.h"

#include <cstdint>
#include <vector>

class CDrawBuffer : public CView
{
public:
    CDrawBuffer(const CRect& size, CColor lineColour);

    /// Keeps every n-th sample (n below 1 counts as 1); the count runs on across blocks.
    void setDecimation(int32_t n) { decimation = n < 1 ? 1 : n; }
    int32_t getDecimation() const { return decimation; }
    /// Takes count samples (none if samples is null or count <= 0) and marks the view dirty.
    void addSamples(const float* samples, int32_t count);

    /// Points kept so far, at most the view's width.
    int32_t getPointCount() const { return pointCount; }
    /// The y of the i-th oldest kept point, in logical pixels (not limited to the view).
    float getPointY(int32_t i) const;

    void draw(CDrawContext& context) override;

private:
    CColor lineColour;
    int32_t decimation = 1;
    int32_t phase = 0;       ///< samples since the last kept one; the next is kept at 0
    std::vector<float> ring; ///< y of each point; width() entries
    int32_t next = 0;        ///< ring slot the next point goes to
    int32_t pointCount = 0;
};

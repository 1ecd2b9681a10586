/*
 * Turns blocks of samples into a trace that scrolls once the ring is full. addSamples converts
 * each kept sample to a y coordinate on arrival, getPointY reads the ring by age, and draw paints
 * one vertical run per point. The decimation phase and ring position persist between calls, so a
 * block may end anywhere in the cycle.
 */
#include "controls/CDrawBuffer.h"

#include "controls/zunValueLimit.h"

#include <algorithm>
#include <cmath>

// A width of zero or less gives an empty ring, which addSamples turns away before taking a
// remainder by its size.
CDrawBuffer::CDrawBuffer(const CRect& size, CColor colour)
    : CView(size), lineColour(colour), ring(static_cast<size_t>(std::max(size.width(), 0)))
{
}

void CDrawBuffer::addSamples(const float* samples, int32_t count)
{
    if (samples == nullptr || count <= 0 || ring.empty()) return;
    const float scale = static_cast<float>(getHeight()) * 0.5f;
    const float top = static_cast<float>(getViewSize().top);
    const auto capacity = static_cast<int32_t>(ring.size());
    for (int32_t i = 0; i < count; ++i)
    {
        const bool keep = phase == 0;
        // With decimation 3 the phase runs 0, 1, 2, 0, so samples 0, 3 and 6 are kept. Using >=
        // also restarts the cycle if the decimation was lowered meanwhile.
        phase = phase + 1 >= decimation ? 0 : phase + 1;
        if (!keep) continue;
        // For top 10 and height 100, sample 1 gives y 10, 0 gives 60 and -1 gives 110, which draw
        // then limits to row 109.
        ring[static_cast<size_t>(next)] = top + (1.0f - samples[i]) * scale;
        next = (next + 1) % capacity;
        pointCount = std::min(pointCount + 1, capacity);
    }
    setDirty();
}

float CDrawBuffer::getPointY(int32_t i) const
{
    const auto capacity = static_cast<int32_t>(ring.size());
    // Until the ring is full the oldest point is in slot 0; after that it is in the slot about to
    // be overwritten.
    const int32_t oldest = pointCount < capacity ? 0 : next;
    return ring[static_cast<size_t>((oldest + i) % capacity)];
}

void CDrawBuffer::draw(CDrawContext& context)
{
    // Each column joins its point to the one before with a vertical run, so the line has no gaps.
    const CRect& size = getViewSize();
    context.setFillColor(lineColour);
    int32_t previous = 0;
    for (int32_t i = 0; i < pointCount; ++i)
    {
        const float y = getPointY(i);
        // Within the view; a point that is not a number lies on the top row.
        const auto row = static_cast<int32_t>(
            zunLimitValue(std::floor(y), static_cast<float>(size.top), static_cast<float>(size.bottom - 1)));
        const int32_t from = i == 0 ? row : std::min(previous, row);
        const int32_t to = i == 0 ? row : std::max(previous, row);
        context.fillRect(CRect(size.left + i, from, size.left + i + 1, to + 1));
        previous = row;
    }
    setDirty(false);
}

#include "editor/zunEditor.h"

#include "shell/AudioEffect.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kBackgroundColour = 0xff301010;
constexpr zunLogicalRect kInputKnobRect{523, 106, 578, 161};
constexpr int32_t kInputTag = 23;
/// Pixels of vertical drag for the whole range of a knob.
constexpr float kDragRangePixels = 100.0f;

bool contains(const zunLogicalRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

zunLogicalRect unite(const zunLogicalRect& a, const zunLogicalRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
} // namespace

zunEditor::zunEditor(AudioEffect* effect, zunEditorHost& editorHost)
    : AEffEditor(effect), host(editorHost), window(zunWindow::create()),
      pixels(static_cast<size_t>(kWidth) * kHeight, kBackgroundColour)
{
}

zunEditor::~zunEditor()
{
    close();
}

bool zunEditor::getRect(ERect** rectOut) noexcept
{
    *rectOut = &rect;
    return true;
}

bool zunEditor::open(void* parentWindow) noexcept
{
    close();
    if (!window->open(reinterpret_cast<intptr_t>(parentWindow), kWidth, kHeight, scale, *this)) return false;
    systemWindow = parentWindow;
    buildFrame();
    // The window shows nothing until its first present; the first idle draws all of it.
    return true;
}

void zunEditor::openOffscreen() noexcept
{
    close();
    buildFrame();
}

void zunEditor::buildFrame() noexcept
{
    for (int i = 0; i < kNumParameters; ++i)
        shownValues[i] = effect->getParameter(i);
    pendingMask.store(0, std::memory_order_relaxed);
    shownHighlight = highlightTag.load(std::memory_order_relaxed);
    pendingHighlight.store(false, std::memory_order_relaxed);
    dragTag = -1;
    frameOpen = true;
    dirtyCount = 0;
    invalidateAll();
}

void zunEditor::close() noexcept
{
    if (dragTag >= 0) host.editorEndEdit(dragTag);
    dragTag = -1;
    window->close();
    frameOpen = false;
    systemWindow = nullptr;
    dirtyCount = 0;
}

void zunEditor::idle() noexcept
{
    if (!frameOpen || inIdle || !window->isOpen()) return;
    inIdle = true;
    window->pump();
    renderOffscreen();
    const zunImageView view = image();
    window->present(view, dirty.data(), dirtyCount);
    dirtyCount = 0;
    inIdle = false;
}

void zunEditor::renderOffscreen() noexcept
{
    if (!frameOpen) return;
    applyPending();
    drawDirty();
}

zunImageView zunEditor::image() const noexcept
{
    return {reinterpret_cast<const uint8_t*>(pixels.data()), kWidth * scale, kHeight * scale,
            static_cast<int>(kWidth * scale * sizeof(uint32_t))};
}

void zunEditor::setParameter(int index, float value) noexcept
{
    if (!isParameterIndex(index)) return;
    pendingValues[index].store(value, std::memory_order_relaxed);
    pendingMask.fetch_or(1u << index, std::memory_order_release);
}

void zunEditor::highlightLearnControl(int32_t parameterIndex, bool on) noexcept
{
    if (on)
        highlightTag.store(parameterIndex, std::memory_order_relaxed);
    else
    {
        int32_t expected = parameterIndex;
        highlightTag.compare_exchange_strong(expected, -1, std::memory_order_relaxed);
    }
    pendingHighlight.store(true, std::memory_order_release);
}

void zunEditor::applyPending() noexcept
{
    uint32_t mask = pendingMask.exchange(0, std::memory_order_acquire);
    while (mask)
    {
        const int index = __builtin_ctz(mask);
        mask &= mask - 1;
        const float value = pendingValues[index].load(std::memory_order_relaxed);
        if (value == shownValues[index]) continue;
        shownValues[index] = value;
        if (index == kInputTag) invalidate(kInputKnobRect);
    }
    if (pendingHighlight.exchange(false, std::memory_order_acquire))
    {
        const int32_t tag = highlightTag.load(std::memory_order_relaxed);
        if (tag != shownHighlight)
        {
            shownHighlight = tag;
            invalidate({kInputKnobRect.left - 1, kInputKnobRect.top - 1, kInputKnobRect.right + 1,
                        kInputKnobRect.bottom + 1});
        }
    }
}

void zunEditor::drawDirty() noexcept
{
    if (dirtyCount == 0) return;
    const float value = std::clamp(shownValues[kInputTag], 0.0f, 1.0f);
    const auto level = static_cast<uint32_t>(std::lround(value * 255.0f));
    const uint32_t knobColour = 0xff000000u | level << 16 | level << 8 | level;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            uint32_t colour = kBackgroundColour;
            if (contains(kInputKnobRect, x, y))
                colour = knobColour;
            else if (shownHighlight == kInputTag &&
                     contains({kInputKnobRect.left - 1, kInputKnobRect.top - 1, kInputKnobRect.right + 1,
                               kInputKnobRect.bottom + 1},
                              x, y))
                colour = 0xffffff00;
            pixels[static_cast<size_t>(y) * kWidth + x] = colour;
        }
}

void zunEditor::invalidate(zunLogicalRect area) noexcept
{
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, kWidth);
    area.bottom = std::min(area.bottom, kHeight);
    if (area.isEmpty()) return;
    if (dirtyCount == kMaxDirtyRects)
    {
        for (int i = 1; i < dirtyCount; ++i)
            dirty[0] = unite(dirty[0], dirty[i]);
        dirtyCount = 1;
    }
    dirty[dirtyCount++] = area;
}

void zunEditor::windowMouseDown(int x, int y, int32_t buttons) noexcept
{
    constexpr int32_t kShiftControl = 16 | 32;
    if (!contains(kInputKnobRect, x, y) || dragTag >= 0) return;
    if ((buttons & kShiftControl) == kShiftControl)
    {
        host.editorLearnToggle(kInputTag);
        return;
    }
    dragTag = kInputTag;
    dragStartY = y;
    dragStartValue = shownValues[kInputTag];
    host.editorBeginEdit(dragTag);
}

void zunEditor::windowMouseMoved(int /*x*/, int y, int32_t /*buttons*/) noexcept
{
    if (dragTag < 0) return;
    const float value = std::clamp(dragStartValue + (dragStartY - y) / kDragRangePixels, 0.0f, 1.0f);
    effect->setParameterAutomated(dragTag, value);
}

void zunEditor::windowMouseUp(int /*x*/, int /*y*/, int32_t /*buttons*/) noexcept
{
    if (dragTag < 0) return;
    host.editorEndEdit(dragTag);
    dragTag = -1;
}

void zunEditor::windowWheel(int /*x*/, int /*y*/, float /*distance*/, int32_t /*buttons*/) noexcept {}

void zunEditor::windowExposed(zunLogicalRect area) noexcept
{
    invalidate(area);
}

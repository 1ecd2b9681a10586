#include "editor/AEffGUIEditor.h"

#include "controls/CCairoDrawBackend.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect, int width, int height, int deviceScale)
    : AEffEditor(effect), logicalWidth(width), logicalHeight(height),
      scale(deviceScale), rect{0, 0, static_cast<int16_t>(height * deviceScale),
                               static_cast<int16_t>(width * deviceScale)},
      window(zunWindow::create()), pixels(width * deviceScale, height * deviceScale)
{
}

AEffGUIEditor::~AEffGUIEditor()
{
    // Subclasses close in their own destructor, while their part still exists; this closes the window.
    close();
}

bool AEffGUIEditor::getRect(ERect** rectOut) noexcept
{
    *rectOut = &rect;
    return true;
}

void AEffGUIEditor::setScale(int newScale) noexcept
{
    if (newScale < 1) return;
    if (frame)
        pendingScale = newScale == scale ? 0 : newScale;
    else
        resize(newScale);
}

bool AEffGUIEditor::resize(int newScale) noexcept
{
    if (newScale == scale) return true;
    try
    {
        pixels = CPixelImage(logicalWidth * newScale, logicalHeight * newScale);
    }
    catch (...)
    {
        return false;
    }
    scale = newScale;
    rect.bottom = static_cast<int16_t>(logicalHeight * scale);
    rect.right = static_cast<int16_t>(logicalWidth * scale);
    return true;
}

bool AEffGUIEditor::applyPendingScale() noexcept
{
    const int newScale = pendingScale;
    pendingScale = 0;
    if (newScale == 0 || newScale == scale || !frame) return false;
    const bool withWindow = window->isOpen();
    void* parent = systemWindow;
    close();
    if (!resize(newScale)) return false;
    sizeChanged(rect.right, rect.bottom);
    // A window that cannot be opened again leaves the editor closed, as a failed open does.
    if (withWindow)
        open(parent);
    else
        openOffscreen();
    return true;
}

bool AEffGUIEditor::open(void* parentWindow) noexcept
{
    close();
    if (!window->open(reinterpret_cast<intptr_t>(parentWindow), logicalWidth, logicalHeight, scale, *this))
        return false;
    if (!buildFrame())
    {
        window->close();
        return false;
    }
    systemWindow = parentWindow;
    // Shown at once rather than at the host's first idle, which may be a while away.
    redraw();
    window->present(pixels, presentAreas.data(), static_cast<int>(presentAreas.size()));
    presentAreas.clear();
    return true;
}

bool AEffGUIEditor::openOffscreen() noexcept
{
    close();
    return buildFrame();
}

bool AEffGUIEditor::buildFrame() noexcept
{
    try
    {
        context = std::make_unique<CDrawContext>(std::make_unique<CCairoDrawBackend>(pixels, scale));
        presentAreas.reserve(kPresentAreasReserved);
    }
    catch (...)
    {
        context.reset();
        return false;
    }
    CFrame* built = createFrame();
    if (!built)
    {
        context.reset();
        return false;
    }
    frame = built;
    // The whole window is drawn at the first redraw.
    frame->setDirty(true);
    return true;
}

void AEffGUIEditor::close() noexcept
{
    if (frame)
    {
        frameClosing();
        CFrame* closing = frame;
        frame = nullptr;
        closing->forget();
    }
    // The draw surface goes before the window, the window before its connection.
    context.reset();
    window->close();
    systemWindow = nullptr;
    // Without a frame a waiting scale change has nothing left to rebuild.
    const int waiting = pendingScale;
    pendingScale = 0;
    if (waiting) resize(waiting);
}

void AEffGUIEditor::idle() noexcept
{
    if (!frame || inIdle || !window->isOpen()) return;
    inIdle = true;
    window->pump();
    // A press in the pump may have closed the editor (a host reacting to an edit).
    if (frame)
    {
        beforeRedraw();
        redraw();
        window->present(pixels, presentAreas.data(), static_cast<int>(presentAreas.size()));
        afterRedraw();
    }
    presentAreas.clear();
    inIdle = false;
    applyPendingScale();
}

int AEffGUIEditor::renderOffscreen() noexcept
{
    applyPendingScale();
    if (!frame) return 0;
    beforeRedraw();
    redraw();
    afterRedraw();
    const int drawn = static_cast<int>(presentAreas.size());
    presentAreas.clear();
    return drawn;
}

void AEffGUIEditor::redraw() noexcept
{
    if (!frame->isDirty()) return;
    try
    {
        const std::vector<CRect> drawn = frame->redrawDirty(*context);
        presentAreas.insert(presentAreas.end(), drawn.begin(), drawn.end());
    }
    catch (...)
    {
        // Out of memory for the list of areas: show everything instead.
        presentAreas.assign(1, CRect(0, 0, logicalWidth, logicalHeight));
    }
    static_cast<CCairoDrawBackend&>(context->backend()).flush();
}

void AEffGUIEditor::windowMouseDown(int x, int y, CButtonState buttons) noexcept
{
    if (frame) frame->onMouseDown({x, y}, buttons);
}

void AEffGUIEditor::windowMouseMoved(int x, int y, CButtonState buttons) noexcept
{
    if (frame) frame->onMouseMoved({x, y}, buttons);
}

void AEffGUIEditor::windowMouseUp(int x, int y, CButtonState buttons) noexcept
{
    if (frame) frame->onMouseUp({x, y}, buttons);
}

void AEffGUIEditor::windowWheel(int x, int y, float distance, CButtonState buttons) noexcept
{
    if (frame) frame->onWheel({x, y}, distance, buttons);
}

void AEffGUIEditor::windowExposed(CRect area) noexcept
{
    // The image already holds everything; the area only needs showing again.
    if (presentAreas.size() < presentAreas.capacity())
        presentAreas.push_back(area);
    else if (!presentAreas.empty())
        presentAreas.back() = presentAreas.back().unite(area);
}

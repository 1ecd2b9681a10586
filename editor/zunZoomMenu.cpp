/*
 * Lays out, draws and hit-tests a two-entry popup. The constructor settles the menu's place and
 * builds one text per entry. entryRect gives the entry areas to the layout, to the mark in draw
 * and to the hit test in onMouseDown, so a change there moves all three together. A press first
 * ends the modal view and only then reports a choice to the listener.
 */
#include "editor/zunZoomMenu.h"

#include "controls/CFrame.h"
#include "controls/CKQTextDisplay.h"
#include "editor/zunZoom.h"

#include <algorithm>
#include <cstring>

namespace
{
// In order of zoom: entry i stands for zoom kSmallest + i.
constexpr const char* kEntryTexts[zunZoomMenu::kNumEntries] = {"Zoom 1x", "Zoom 2x"};
constexpr CColor kMenuFill{16, 16, 16, 255};
constexpr CColor kMenuOutline{255, 0, 0, 175};
constexpr CColor kMarkFill{255, 0, 0, 175};
constexpr uint8_t kEnabledTextAlpha = 175;
constexpr uint8_t kDisabledTextAlpha = 80;
/// Inside an entry: the mark's square at the left, the text after it; the glyphs are 8 pixels high.
constexpr int kMarkLeft = 4;
constexpr int kMarkSize = 4;
constexpr int kTextLeft = 12;
constexpr int kTextTop = 2;
constexpr int kTextHeight = 8;

/// The menu's rectangle: lower left corner at where, moved inside bounds.
CRect placeMenu(CPoint where, const CRect& bounds)
{
    // bounds must be at least 58 x 26, since std::clamp needs its low limit not above its high
    // one. In bounds 610 wide from 0, a press at x = 600 gives left = 552.
    const int32_t left = std::clamp(where.x, bounds.left, bounds.right - zunZoomMenu::kWidth);
    const int32_t top =
        std::clamp(where.y - zunZoomMenu::kHeight, bounds.top, bounds.bottom - zunZoomMenu::kHeight);
    return {left, top, left + zunZoomMenu::kWidth, top + zunZoomMenu::kHeight};
}
} // namespace

zunZoomMenu::zunZoomMenu(CPoint where, const CRect& bounds, CLettronaResource* font, int zoom, bool canChoose,
                         Listener& menuListener)
    : CView(placeMenu(where, bounds)), currentZoom(zoom), enabled(canChoose), listener(menuListener)
{
    for (int i = 0; i < kNumEntries; ++i)
    {
        const CRect entry = entryRect(zunZoom::kSmallest + i);
        // The menu keeps its own reference to each text and adds none as a child view, so draw and
        // the destructor must go through them by hand.
        texts[i] = new CKQTextDisplay(CRect(entry.left + kTextLeft, entry.top + kTextTop, entry.right,
                                            entry.top + kTextTop + kTextHeight),
                                      font);
        texts[i]->setText(kEntryTexts[i]);
        texts[i]->setAlpha(enabled ? kEnabledTextAlpha : kDisabledTextAlpha);
    }
}

zunZoomMenu::~zunZoomMenu()
{
    for (CKQTextDisplay* text : texts)
        text->forget();
}

CRect zunZoomMenu::entryRect(int zoom) const
{
    const CRect& menu = getViewSize();
    // The 1 leaves room for the outline. With menu.top = 100, zoom 1 covers 101 to 113 and zoom 2
    // covers 113 to 125.
    const int32_t top = menu.top + 1 + (zoom - zunZoom::kSmallest) * kEntryHeight;
    return {menu.left + 1, top, menu.right - 1, top + kEntryHeight};
}

void zunZoomMenu::draw(CDrawContext& context)
{
    const CRect& menu = getViewSize();
    context.setFillColor(kMenuFill);
    context.fillRect(menu);
    context.setFrameColor(kMenuOutline);
    context.setLineWidth(1);
    context.drawRect(CRect(menu.left, menu.top, menu.right - 1, menu.bottom - 1));
    // currentZoom has to be 1 or 2; a 0 would put the mark above the menu.
    const CRect current = entryRect(currentZoom);
    const int32_t markTop = current.top + (kEntryHeight - kMarkSize) / 2;
    context.setFillColor(kMarkFill);
    context.fillRect(
        CRect(current.left + kMarkLeft, markTop, current.left + kMarkLeft + kMarkSize, markTop + kMarkSize));
    for (CKQTextDisplay* text : texts)
        text->draw(context);
    setDirty(false);
}

CMouseResult zunZoomMenu::onMouseDown(CPoint where, CButtonState buttons)
{
    // Held while the frame lets go of it, so the menu lives until this handler returns.
    remember();
    if (CFrame* frame = getFrame()) frame->setModalView(nullptr);
    if (enabled && (buttons & kLButton))
        for (int zoom = zunZoom::kSmallest; zoom <= zunZoom::kLargest; ++zoom)
            if (entryRect(zoom).pointInside(where)) listener.zoomChosen(zoom);
    // May drop the last reference and delete the menu, so no member is touched after it.
    forget();
    return CMouseResult::handledWithoutCapture;
}

bool zunZoomMenu::isTypeOf(const char* type) const
{
    return std::strcmp(type, "zunZoomMenu") == 0 || CView::isTypeOf(type);
}

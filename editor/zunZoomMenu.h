#pragma once
// The small zoom menu the editor opens on a right-click in its logo area: the entries "Zoom 1x" and
// "Zoom 2x" in the editor's bitmap font, the zoom in effect marked. Shown as the frame's modal view, it
// takes the next press wherever it lands: a left press on an entry chooses it, any press closes the
// menu. While the host sets the zoom the entries are drawn faint and choose nothing. GUI thread only.

#include "controls/CView.h"

#include <array>

class CKQTextDisplay;
class CLettronaResource;

class zunZoomMenu final : public CView
{
public:
    /// Told of the user's choice, 1 or 2, from inside the press handling.
    class Listener
    {
    public:
        virtual void zoomChosen(int zoom) noexcept = 0;

    protected:
        ~Listener() = default;
    };

    static constexpr int kNumEntries = 2;
    static constexpr int kEntryHeight = 12;
    static constexpr int kWidth = 58;
    static constexpr int kHeight = kNumEntries * kEntryHeight + 2;

    /// A menu opened at where (its lower left corner, moved inside bounds), marking currentZoom; enabled
    /// says whether the entries can be chosen. Takes a reference on font.
    zunZoomMenu(CPoint where, const CRect& bounds, CLettronaResource* font, int currentZoom, bool enabled,
                Listener& listener);
    ~zunZoomMenu() override;
    zunZoomMenu(const zunZoomMenu&) = delete;
    zunZoomMenu& operator=(const zunZoomMenu&) = delete;

    /// The area of the entry for zoom (1 or 2), in the frame's logical pixels.
    CRect entryRect(int zoom) const;

    void draw(CDrawContext& context) override;
    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;
    bool isTypeOf(const char* type) const override;
    /// Menus are not copied: null.
    CView* newCopy() const override { return nullptr; }

private:
    std::array<CKQTextDisplay*, kNumEntries> texts{};
    int currentZoom;
    bool enabled;
    Listener& listener;
};

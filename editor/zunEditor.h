#pragma once
// Ferrovox's editor: the 610 x 335 window (twice that at zoom 2) of knobs, buttons, engine selectors,
// knob labels and band meters, the listener of all its controls, and the MIDI learn highlight. open, close,
// idle and the mouse run on the host's GUI thread. setParameter and the highlight request may come from any
// thread (automation, program changes, MIDI learn): they only store atomics, which the next idle applies.

#include "controls/CControlListener.h"
#include "editor/AEffGUIEditor.h"
#include "editor/zunEditorHost.h"
#include "editor/zunEditorLayout.h"
#include "editor/zunZoom.h"
#include "editor/zunZoomMenu.h"
#include "params/zunLearnHighlight.h"
#include "params/zunParameterIds.h"

#include <array>
#include <atomic>
#include <cstdint>

class CBitmap;
class CHighlightFrame;
class CKQTextDisplay;
class CKQVMeter;
class CLettronaResource;

class zunEditor final : public AEffGUIEditor,
                        public CControlListener,
                        public zunLearnHighlight,
                        private zunZoomMenu::Listener
{
public:
    static constexpr int kWidth = 610;
    static constexpr int kHeight = 335;

    /// effect and host are the plug-in object, which outlives the editor. Main thread: decodes the
    /// background and the font once for the instance's life.
    zunEditor(AudioEffect* effect, zunEditorHost& host);
    ~zunEditor() override;

    /// Any thread: the control of index shows value at the next idle (no echo to the host); an engine
    /// type also relabels its band. Indices of 26 or more are ignored.
    void setParameter(int index, float value) noexcept override;
    /// Any thread: the control of parameterIndex is outlined (on) or not at the next idle.
    void highlightLearnControl(int32_t parameterIndex, bool on) noexcept override;

    // CControlListener, GUI thread.
    void valueChanged(CControl* control) override;
    /// Shift + Control: the click starts (or stops) MIDI learn of the control instead of operating it.
    int32_t controlModifierClicked(CControl* control, CButtonState buttons) override;

    /// A user gesture on the control of tag begins or ends (from the frame): the host is told.
    void beginEdit(int32_t tag) noexcept;
    void endEdit(int32_t tag) noexcept;

    /// The meter curve: raises small levels, keeps 0 at 0 and 1 at 1; levels above 1 count as 1.
    static float meterCurve(float level) noexcept;

    /// The zoom in effect, 1 or 2: the host's when it set one, else the user's saved choice, else 1.
    int getZoom() const noexcept;
    /// The host's scale factor (effVendorSpecific), rounded to zoom 1 or 2; it rules over the user's
    /// choice from now on. False, changing nothing, for a factor that is not a positive number. An open
    /// editor takes the new size at its next idle. GUI thread.
    bool setHostScaleFactor(float factor) noexcept;
    /// From the frame: a right press in the logo area opens the zoom menu there; true when it did.
    bool openZoomMenu(CPoint where, CButtonState buttons) noexcept;

private:
    CFrame* createFrame() noexcept override;
    void frameClosing() noexcept override;
    void beforeRedraw() noexcept override;
    void afterRedraw() noexcept override;
    void sizeChanged(int widthPixels, int heightPixels) noexcept override;
    /// The user's choice from the zoom menu: saved for every instance, and in effect unless the host
    /// sets the zoom.
    void zoomChosen(int zoom) noexcept override;

    void addViews(CHighlightFrame& frame);
    /// Labels, knob activity and label alpha of one band, from its engine type parameter.
    void refreshBand(CHighlightFrame& frame, const zunEditorLayout::Band& band) noexcept;
    /// Sets the pending parameter values into their controls and applies the pending highlight.
    void applyPending() noexcept;
    void updateMeters() noexcept;
    CHighlightFrame* highlightFrame() const noexcept;

    zunEditorHost& host;
    CBitmap* background;
    CLettronaResource* font;
    /// Zoom 1 or 2 as the user chose it (the settings file), and as the host set it (zunZoom::kNone
    /// until it does).
    int userZoom;
    int hostZoom = zunZoom::kNone;

    // Views of the open frame (owned by it); null while closed.
    std::array<CKQTextDisplay*, zunEditorLayout::kNumLabels> labels{};
    std::array<CKQVMeter*, zunEditorLayout::kNumBands> meters{};
    /// The fill top each meter was last given, so an unchanged bar is not drawn again.
    std::array<int32_t, zunEditorLayout::kNumBands> meterTops{};

    // Cross-thread hand-over: the latest value of each parameter and one pending bit each.
    std::array<std::atomic<float>, kNumParameters> pendingValues{};
    std::atomic<uint32_t> pendingMask{0};
    static_assert(kNumParameters <= 32, "one pending bit per parameter");
    /// The tag to outline, or -1; pendingHighlight says it changed since the last idle.
    std::atomic<int32_t> highlightTag{-1};
    std::atomic<bool> pendingHighlight{false};
};

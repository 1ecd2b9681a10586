/*
 * Builds the editor's views from a layout table and keeps them in step with the parameters.
 * Incoming parameter values and highlight requests are only noted in atomics; applyPending, run
 * before a redraw and after a control's own change, carries them to the controls. The other way, a
 * moved control reaches the effect through valueChanged, while edit bounds, learn clicks and size
 * changes go to the host interface. Meter levels are polled after the redraw, so a moved bar is
 * drawn on the next one. The frame may be closed and built again for a new zoom, so pointers into
 * it last no longer than the frame.
 */
#include "editor/zunEditor.h"

#include "controls/CAnimKnob.h"
#include "controls/CBitmap.h"
#include "controls/CKQMovieButton.h"
#include "controls/CKQTextDisplay.h"
#include "controls/CKQVKnob.h"
#include "controls/CKQVMeter.h"
#include "controls/CLettronaResource.h"
#include "controls/CSelectorSwitch.h"
#include "controls/CSplashScreen.h"
#include "editor/zunHighlightFrame.h"
#include "editor/zunZoomSetting.h"
#include "engines/zunEngineTable.h"
#include "shell/AudioEffect.h"

#include <algorithm>

namespace layout = zunEditorLayout;

namespace
{
// Both keys must be held for a click to count as a learn click.
constexpr CButtonState kLearnModifiers = kShift | kControl;

/// The meter of band b in the meters array: high, middle, low, as the meter tags run.
int meterSlot(int32_t meterTag)
{
    // Needs meter tags that run on by one from the high band's. Slots 0, 1 and 2 index meters and
    // meterTops and must match the order of bandLevel in updateMeters.
    return meterTag - layout::kHighBand.meterTag;
}
} // namespace

// The background and font belong to the editor rather than to a frame, so each rebuilt frame uses
// the same two objects. userZoom can be read from getScale because the base was built with the
// saved zoom.
zunEditor::zunEditor(AudioEffect* effect, zunEditorHost& editorHost)
    : AEffGUIEditor(effect, kWidth, kHeight, zunZoomSetting::load()), host(editorHost),
      background(new CBitmap(layout::kBackgroundId)), font(new CLettronaResource()), userZoom(getScale())
{
}

zunEditor::~zunEditor()
{
    // Must happen here: from the base destructor, frameClosing would no longer reach this class's
    // override, and the background and font would already have been let go.
    close();
    background->forget();
    font->forget();
}

float zunEditor::meterCurve(float level) noexcept
{
    // Also maps a level that is not a number to 0.
    const float x = level > 0.0f ? std::min(level, 1.0f) : 0.0f;
    // Lifts low levels while keeping the ends fixed: 0 gives 0, 0.1 gives 0.19, 0.5 gives 0.75 and
    // 1 gives 1.
    return 1.0f - (1.0f - x) * (1.0f - x);
}

CHighlightFrame* zunEditor::highlightFrame() const noexcept
{
    // The cast holds because createFrame is where the frame comes from and it makes a highlight
    // frame. Null before open and after close.
    return static_cast<CHighlightFrame*>(getFrame());
}

CFrame* zunEditor::createFrame() noexcept
{
    // Values read below are current; changes from here on are pending for the first idle.
    pendingMask.store(0, std::memory_order_relaxed);
    // Cleared before anything is read: a change arriving meanwhile is at worst applied twice,
    // while clearing afterwards could lose it.
    pendingHighlight.store(false, std::memory_order_relaxed);
    auto* frame = new (std::nothrow) zunHighlightFrame(CRect(0, 0, kWidth, kHeight), *this);
    if (!frame) return nullptr;
    try
    {
        frame->setBackground(background);
        addViews(*frame);
    }
    catch (...)
    {
        // The views added so far go with the frame, so the arrays must not keep pointers to them.
        frame->forget();
        labels.fill(nullptr);
        meters.fill(nullptr);
        return nullptr;
    }
    // The frame is passed along because getFrame still gives null until this method has returned.
    for (const layout::Band& band : layout::kBandOrder)
        refreshBand(*frame, band);
    // The tag outlives the frame, so a learn outline comes back after a zoom change. A negative
    // tag means none.
    const int32_t learning = highlightTag.load(std::memory_order_relaxed);
    if (learning >= 0) frame->highlightControl(learning, true);
    return frame;
}

// Each table row makes one view. Parameter controls break out of the switch to the shared lines
// that add them and set their value; labels and meters are added in their own case and continue
// past those lines. May throw, which createFrame catches.
void zunEditor::addViews(CHighlightFrame& frame)
{
    CBitmap* selectorStrip = nullptr;
    for (const zunLayoutRow& row : layout::kViews)
    {
        CControl* control = nullptr;
        switch (row.kind)
        {
        case zunViewKind::bitmapKnob:
        {
            CBitmap* strip = new CBitmap(row.bitmapId);
            control = new CAnimKnob(row.rect, this, row.tag, strip);
            // Drops this method's own reference once the knob is built; the knob has to hold one
            // of its own.
            strip->forget();
            break;
        }
        case zunViewKind::movieButton:
        {
            CBitmap* strip = new CBitmap(row.bitmapId);
            control = new CKQMovieButton(row.rect, this, row.tag, strip);
            strip->forget();
            break;
        }
        case zunViewKind::vectorKnob:
            control =
                new CKQVKnob(this, row.rect, row.tag, layout::kKnobActiveOutline, layout::kKnobActiveFill,
                             layout::kKnobInactiveOutline, layout::kKnobInactiveFill);
            break;
        case zunViewKind::selector:
            // All selectors share one strip, made from the first selector row's bitmapId; the ids
            // in later selector rows are not looked at.
            if (!selectorStrip) selectorStrip = new CBitmap(row.bitmapId);
            control = new CSelectorSwitch(row.tag, this, CPoint{0, 0}, row.rect, selectorStrip);
            break;
        case zunViewKind::label:
        {
            auto* label = new CKQTextDisplay(row.rect, font);
            label->setAlignment(layout::kLabelAlignment);
            frame.addView(label);
            labels[row.tag - layout::kFirstLabelTag] = label;
            continue;
        }
        case zunViewKind::meter:
        {
            auto* meter = new CKQVMeter(row.rect, row.tag, layout::kMeterColour, layout::kMeterColour,
                                        layout::kMeterColour, layout::kMeterColour);
            frame.addControl(meter);
            meters[meterSlot(row.tag)] = meter;
            // Starts from the height the new meter already shows, so updateMeters leaves it alone
            // until the bar would move.
            meterTops[meterSlot(row.tag)] = CKQVMeter::fillTop(row.rect, meter->getValue(), 0.0f, 1.0f);
            continue;
        }
        }
        frame.addControl(control);
        // The tag doubles as the parameter index, which is also how applyPending finds the control
        // again.
        control->setValue(effect->getParameter(row.tag));
    }
    if (selectorStrip) selectorStrip->forget();

    CBitmap* splashImage = new CBitmap(layout::kSplashId);
    auto* splash = new CSplashScreen(layout::kSplashTrigger, this, layout::kSplashTag, splashImage,
                                     layout::kSplashDisplay);
    splashImage->forget();
    frame.addControl(splash);
}

void zunEditor::frameClosing() noexcept
{
    labels.fill(nullptr);
    meters.fill(nullptr);
}

// Shows what the band's current engine type makes of each knob: the label's text, and whether
// label and knob look active. Must run again whenever the type parameter changes.
void zunEditor::refreshBand(CHighlightFrame& frame, const layout::Band& band) noexcept
{
    const zunEngineTypeInfo& type = zunEngineType(host.editorEngineType(band.typeIndex));
    for (int k = 0; k < layout::kKnobsPerBand; ++k)
    {
        const bool active = type.knobActive[k];
        CKQTextDisplay* label = labels[band.firstLabelTag + k - layout::kFirstLabelTag];
        if (label)
        {
            label->setText(type.knobLabel[k]);
            label->setAlpha(active ? layout::kLabelActiveAlpha : layout::kLabelInactiveAlpha);
        }
        // The cast relies on the tags from firstKnob on belonging to vectorKnob rows.
        if (auto* knob = static_cast<CKQVKnob*>(frame.getControl(band.firstKnob + k)))
            knob->setActive(active);
    }
}

void zunEditor::setParameter(int index, float value) noexcept
{
    if (!isParameterIndex(index)) return;
    // The value is stored before its bit is raised with release, so the acquire in applyPending
    // sees this value or a newer one. Several calls before one idle merge into the last value. The
    // 32-bit mask limits parameter indices to 0 to 31.
    pendingValues[index].store(value, std::memory_order_relaxed);
    pendingMask.fetch_or(1u << index, std::memory_order_release);
}

void zunEditor::highlightLearnControl(int32_t parameterIndex, bool on) noexcept
{
    if (on)
        highlightTag.store(parameterIndex, std::memory_order_relaxed);
    else
    {
        // Only the outline asked off goes: a newer request for another control stays.
        int32_t expected = parameterIndex;
        // With 5 outlined, switching off 3 changes nothing, while switching off 5 stores -1.
        highlightTag.compare_exchange_strong(expected, -1, std::memory_order_relaxed);
    }
    pendingHighlight.store(true, std::memory_order_release);
}

void zunEditor::applyPending() noexcept
{
    CHighlightFrame* frame = highlightFrame();
    if (!frame) return;
    // Takes all bits in one step; a change arriving during the loop raises its bit again and waits
    // for the next call.
    uint32_t mask = pendingMask.exchange(0, std::memory_order_acquire);
    while (mask)
    {
        // Takes the lowest set bit, then clears it: mask 0b10100 gives index 2, then 4. The loop's
        // test keeps zero, for which __builtin_ctz is undefined, away from it.
        const int index = __builtin_ctz(mask);
        mask &= mask - 1;
        if (CControl* control = frame->getControl(index))
            control->setValue(pendingValues[index].load(std::memory_order_relaxed));
        for (const layout::Band& band : layout::kBandOrder)
            if (band.typeIndex == index) refreshBand(*frame, band);
    }
    if (pendingHighlight.exchange(false, std::memory_order_acquire))
    {
        const int32_t tag = highlightTag.load(std::memory_order_relaxed);
        frame->highlightControl(tag, tag >= 0);
    }
}

void zunEditor::beforeRedraw() noexcept
{
    applyPending();
}

void zunEditor::afterRedraw() noexcept
{
    updateMeters();
}

void zunEditor::updateMeters() noexcept
{
    const zunBandLevels levels = host.editorBandLevels();
    const float bandLevel[layout::kNumBands] = {levels.high, levels.mid, levels.low};
    for (int slot = 0; slot < layout::kNumBands; ++slot)
    {
        CKQVMeter* meter = meters[slot];
        if (!meter) continue;
        const float shown = meterCurve(bandLevel[slot]);
        // Only a bar of another height is worth drawing again.
        const int32_t top = CKQVMeter::fillTop(meter->getViewSize(), shown, 0.0f, 1.0f);
        if (top == meterTops[slot]) continue;
        meterTops[slot] = top;
        meter->setValue(shown);
    }
}

void zunEditor::valueChanged(CControl* control)
{
    const int32_t tag = control->getTag();
    // Controls whose tag is no parameter have nothing to send to the effect.
    if (!isParameterIndex(tag)) return;
    effect->setParameterAutomated(tag, control->getValue());
    // The change came back through setParameter; on this thread it can be shown at once.
    applyPending();
}

int32_t zunEditor::controlModifierClicked(CControl* control, CButtonState buttons)
{
    // Compares with the whole pair, since a plain non-zero test would accept Shift alone. Returns
    // 1 when the click was taken as a learn click, else 0.
    if ((buttons & kLearnModifiers) != kLearnModifiers) return 0;
    host.editorLearnToggle(control->getTag());
    return 1;
}

void zunEditor::beginEdit(int32_t tag) noexcept
{
    if (isParameterIndex(tag)) host.editorBeginEdit(tag);
}

void zunEditor::endEdit(int32_t tag) noexcept
{
    if (isParameterIndex(tag)) host.editorEndEdit(tag);
}

int zunEditor::getZoom() const noexcept
{
    return zunZoom::effective(hostZoom, userZoom);
}

bool zunEditor::setHostScaleFactor(float factor) noexcept
{
    const int zoom = zunZoom::fromScaleFactor(factor);
    // A factor that gives no zoom leaves the earlier host zoom in force.
    if (zoom == zunZoom::kNone) return false;
    hostZoom = zoom;
    setScale(getZoom());
    return true;
}

// Called from the menu, which lives in the frame. setScale puts the rebuild off until the next
// idle while a frame exists, so the menu is not destroyed during its own call. userZoom must be
// set before getZoom reads it.
void zunEditor::zoomChosen(int zoom) noexcept
{
    userZoom = zoom;
    zunZoomSetting::save(zoom);
    setScale(getZoom());
}

bool zunEditor::openZoomMenu(CPoint where, CButtonState buttons) noexcept
{
    CHighlightFrame* frame = highlightFrame();
    // Only a right click inside the area that also triggers the splash screen opens the menu;
    // false tells the caller that no menu was opened.
    if (!frame || (buttons & kRButton) == 0 || !layout::kSplashTrigger.pointInside(where)) return false;
    try
    {
        auto* menu =
            new zunZoomMenu(where, frame->getViewSize(), font, getZoom(), hostZoom == zunZoom::kNone, *this);
        frame->setModalView(menu);
        menu->forget();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void zunEditor::sizeChanged(int widthPixels, int heightPixels) noexcept
{
    host.editorSizeWindow(widthPixels, heightPixels);
}

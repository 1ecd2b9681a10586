#pragma once
// Base of all controls: a view with a tag (the parameter index it shows), a listener told of the user's
// changes, a value limited to minimum..maximum (0..1 by default) with a default of 0.5 and a wheel step
// of 0.1, and an optional background bitmap. setValue is the program's way in and notifies nobody.
// GUI thread only.

#include "controls/CBitmap.h"
#include "controls/CControlListener.h"
#include "controls/CView.h"

#include <cstdint>

class CControl : public CView
{
public:
    // Takes a reference on background when given.
    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
             CBitmap* background = nullptr);
    CControl(const CControl& other);
    ~CControl() override;

    // Stores value limited to minimum..maximum and marks the control dirty if it changed; a value
    // that is not finite is ignored. The listener is not told.
    virtual void setValue(float value);
    virtual float getValue() const { return value; }

    virtual void setMin(float minimum) { vmin = minimum; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float maximum) { vmax = maximum; }
    virtual float getMax() const { return vmax; }
    virtual void setDefaultValue(float defaultValue) { vdefault = defaultValue; }
    virtual float getDefaultValue() const { return vdefault; }
    // The value change per wheel notch.
    virtual void setWheelInc(float increment) { wheelIncrement = increment; }
    virtual float getWheelInc() const { return wheelIncrement; }

    virtual void setTag(int32_t newTag) { tag = newTag; }
    int32_t getTag() const { return tag; }
    virtual void setListener(CControlListener* newListener) { listener = newListener; }
    CControlListener* getListener() const { return listener; }

    // A user gesture on the control starts or ends: passed to the frame with the tag.
    virtual void beginEdit();
    virtual void endEdit();

    // Limits the value to minimum..maximum.
    void bounceValue();

    // Takes a reference on bitmap and drops the old one.
    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    // Tells the listener, if any, that the user changed the value.
    void notifyValueChanged();

    float value = 0.0f;

private:
    CControlListener* listener = nullptr;
    int32_t tag = 0;
    float vmin = 0.0f;
    float vmax = 1.0f;
    float vdefault = 0.5f;
    float wheelIncrement = 0.1f;
    CBitmap* background = nullptr;
};

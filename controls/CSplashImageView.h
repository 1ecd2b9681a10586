#pragma once
// The image a CSplashScreen shows as its frame's modal view: drawn over the display rectangle; a left
// press on it asks the splash screen to hide it. GUI thread only.

#include "controls/CBitmap.h"
#include "controls/CView.h"

class CSplashScreen;

class CSplashImageView : public CView
{
public:
    // Takes a reference on image.
    CSplashImageView(const CRect& displayRect, CBitmap* image, CPoint offset, CSplashScreen* owner);
    ~CSplashImageView() override;
    CSplashImageView(const CSplashImageView&) = delete;
    CSplashImageView& operator=(const CSplashImageView&) = delete;

    void draw(CDrawContext& context) override;
    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;

    CBitmap* getImage() const { return image; }
    CPoint getOffset() const { return offset; }
    // The owner goes away: presses no longer reach it.
    void detach() { owner = nullptr; }

    bool isTypeOf(const char* type) const override;
    // Not copied on its own (its splash screen makes a new one): null.
    CView* newCopy() const override { return nullptr; }

private:
    CBitmap* image;
    CPoint offset;
    CSplashScreen* owner;
};

#include "controls/CSplashScreen.h"

#include "controls/CFrame.h"
#include "controls/CSplashImageView.h"

#include <cstring>

CSplashScreen::CSplashScreen(const CRect& trigger, CControlListener* listener, int32_t tag, CBitmap* image,
                             const CRect& displayRect, CPoint offset)
    : CControl(trigger, listener, tag, image),
      imageView(new CSplashImageView(displayRect, image, offset, this))
{
}

CSplashScreen::CSplashScreen(const CSplashScreen& other)
    : CControl(other), imageView(new CSplashImageView(other.getDisplayRect(), other.imageView->getImage(),
                                                      other.imageView->getOffset(), this))
{
}

CSplashScreen::~CSplashScreen()
{
    hide();
    imageView->detach();
    imageView->forget();
}

void CSplashScreen::draw(CDrawContext&)
{
    setDirty(false);
}

CMouseResult CSplashScreen::onMouseDown(CPoint where, CButtonState buttons)
{
    if ((buttons & kLButton) == 0 || !getViewSize().pointInside(where)) return CMouseResult::notHandled;
    show();
    notifyValueChanged();
    return CMouseResult::handledWithoutCapture;
}

void CSplashScreen::show()
{
    if (CFrame* frame = getFrame())
    {
        frame->setModalView(imageView);
        value = 1.0f;
    }
}

void CSplashScreen::hide()
{
    CFrame* frame = imageView->getFrame();
    if (frame && frame->getModalView() == imageView) frame->setModalView(nullptr);
    value = 0.0f;
}

bool CSplashScreen::isShown() const
{
    const CFrame* frame = imageView->getFrame();
    return frame && frame->getModalView() == imageView;
}

const CRect& CSplashScreen::getDisplayRect() const
{
    return imageView->getViewSize();
}

bool CSplashScreen::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CSplashScreen") == 0 || CControl::isTypeOf(type);
}

CView* CSplashScreen::newCopy() const
{
    return new CSplashScreen(*this);
}

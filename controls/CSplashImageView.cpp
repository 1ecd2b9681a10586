#include "controls/CSplashImageView.h"

#include "controls/CFrame.h"
#include "controls/CSplashScreen.h"

#include <cstring>

CSplashImageView::CSplashImageView(const CRect& displayRect, CBitmap* bitmap, CPoint sourceOffset,
                                   CSplashScreen* splash)
    : CView(displayRect), image(bitmap), offset(sourceOffset), owner(splash)
{
    if (image) image->remember();
}

CSplashImageView::~CSplashImageView()
{
    if (image) image->forget();
}

void CSplashImageView::draw(CDrawContext& context)
{
    if (image) image->drawTransparent(context, getViewSize(), offset);
    setDirty(false);
}

CMouseResult CSplashImageView::onMouseDown(CPoint where, CButtonState buttons)
{
    if ((buttons & kLButton) == 0 || !getViewSize().pointInside(where)) return CMouseResult::notHandled;
    if (owner)
        owner->hide();
    else if (CFrame* frame = getFrame(); frame && frame->getModalView() == this)
        frame->setModalView(nullptr);
    return CMouseResult::handledWithoutCapture;
}

bool CSplashImageView::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CSplashImageView") == 0 || CView::isTypeOf(type);
}

/*
 * Gives listeners a default answer of 0, so they need only implement valueChanged.
 */
#include "controls/CControlListener.h"

int32_t CControlListener::controlModifierClicked(CControl*, CButtonState)
{
    return 0;
}

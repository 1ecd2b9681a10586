/*
 * Releases a reference; the last release deletes the object, so callers must not touch it
 * afterwards.
 */
#include "controls/CBaseObject.h"

void CBaseObject::forget()
{
    if (--referenceCount == 0) delete this;
}

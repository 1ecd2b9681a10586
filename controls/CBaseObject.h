#pragma once
// Base of every reference-counted toolkit object (views, bitmaps, the font). An object starts with one
// reference, owned by its creator; remember adds one, forget drops one and deletes the object at zero.
// GUI thread only.

#include <cstdint>

class CBaseObject
{
public:
    CBaseObject() = default;
    // A copy is a new object with a count of its own (1).
    CBaseObject(const CBaseObject&) : referenceCount(1) {}
    CBaseObject& operator=(const CBaseObject&) = delete;
    virtual ~CBaseObject() = default;

    virtual void forget();
    virtual void remember() { ++referenceCount; }
    int32_t getNbReference() const { return referenceCount; }

private:
    int32_t referenceCount = 1;
};

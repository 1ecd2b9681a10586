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

    // Points holder at object (null allowed), taking a reference on it and dropping holder's old one.
    template <class T> static void exchange(T*& holder, T* object)
    {
        if (object == holder) return;
        if (object) object->remember();
        T* old = holder;
        holder = object;
        if (old) old->forget();
    }

private:
    int32_t referenceCount = 1;
};

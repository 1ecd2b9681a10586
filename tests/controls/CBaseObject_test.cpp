/*
 * Pins down the reference counting that the controls and bitmaps rely on: a new object belongs to
 * its creator, each remember needs a forget, and the last forget destroys. Destruction is observed
 * through a counter outside the object, which can still be read once the object is gone.
 */
#include "controls/CBaseObject.h"

#include <gtest/gtest.h>

namespace
{

class CountedObject : public CBaseObject
{
public:
    explicit CountedObject(int32_t& destroyed) : destroyed(destroyed) {}
    ~CountedObject() override { ++destroyed; }

private:
    // A reference, so a copied object adds to the same counter; the counter must outlive them all.
    int32_t& destroyed;
};

TEST(CBaseObject, StartsWithOneReferenceAndIsDestroyedByTheLastForget)
{
    int32_t destroyed = 0;
    auto* object = new CountedObject(destroyed);
    EXPECT_EQ(object->getNbReference(), 1);
    object->remember();
    object->remember();
    EXPECT_EQ(object->getNbReference(), 3);
    object->forget();
    object->forget();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->getNbReference(), 1);
    object->forget();
    EXPECT_EQ(destroyed, 1);
}

TEST(CBaseObject, ACopyHasACountOfItsOwn)
{
    int32_t destroyed = 0;
    auto* original = new CountedObject(destroyed);
    original->remember();
    // The original stands at 2 here, yet the copy starts at 1, so its single forget destroys it
    // and leaves the original alone.
    auto* copy = new CountedObject(*original);
    EXPECT_EQ(copy->getNbReference(), 1);
    copy->forget();
    EXPECT_EQ(destroyed, 1);
    original->forget();
    original->forget();
    EXPECT_EQ(destroyed, 2);
}

TEST(CBaseObject, ExchangeTakesTheNewReferenceAndDropsTheOld)
{
    int32_t destroyed = 0;
    auto* first = new CountedObject(destroyed);
    auto* second = new CountedObject(destroyed);
    CountedObject* holder = nullptr;
    CBaseObject::exchange(holder, first);
    first->forget(); // the holder's reference keeps it
    EXPECT_EQ(destroyed, 0);
    // The count must not touch zero on the way, since the holder's is the only reference left.
    CBaseObject::exchange(holder, first); // the same object again changes nothing
    EXPECT_EQ(first->getNbReference(), 1);
    CBaseObject::exchange(holder, second);
    EXPECT_EQ(destroyed, 1);
    // One reference is the test's, one the holder's.
    EXPECT_EQ(second->getNbReference(), 2);
    // Exchanging for null empties the holder and gives up its reference, so the test's forget is
    // the last.
    CBaseObject::exchange(holder, static_cast<CountedObject*>(nullptr));
    EXPECT_EQ(holder, nullptr);
    second->forget();
    EXPECT_EQ(destroyed, 2);
}

} // namespace

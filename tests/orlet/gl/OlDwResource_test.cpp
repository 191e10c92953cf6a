// Counting of draw resources and their holders.
#include "orlet/OlDwResource.h"

#include <gtest/gtest.h>

namespace orlet::dw {
namespace {

// Reports its own destruction through a flag outside the object, since the object cannot be asked
// once it is deleted. The flag must outlive the probe.
class Probe : public OlDwResource<Probe> {
public:
    explicit Probe(bool& destroyed) : destroyed_(destroyed) {}
    ~Probe() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

TEST(DwResource, LastHolderDeletesTheObject)
{
    bool destroyed = false;
    // The new object starts with no count and each holder adds one, so two holders give 2.
    auto* probe = new Probe(destroyed);
    OlRefPtr<Probe> first(probe);
    OlRefPtr<Probe> second = first;
    EXPECT_EQ(probe->getRefCount(), 2);

    first.release();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_FALSE(destroyed);

    OlRefPtr<Probe> third;
    third.moveAssign(second);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(probe->getRefCount(), 1) << "moving takes no count";

    bool otherDestroyed = false;
    OlRefPtr<Probe> other(new Probe(otherDestroyed));
    other.moveAssign(third);
    EXPECT_TRUE(otherDestroyed) << "the object held before the move is released";
    EXPECT_FALSE(destroyed);

    other.release();
    EXPECT_TRUE(destroyed);
}

TEST(DwResource, ReleasingAnUncountedObjectLeavesItAlive)
{
    bool destroyed = false;
    // On the stack with a count of 0: release must neither go below 0 nor delete, as deleting a
    // stack object is undefined behaviour.
    Probe probe(destroyed);
    probe.release();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(probe.getRefCount(), 0);
}

} // namespace
} // namespace orlet::dw

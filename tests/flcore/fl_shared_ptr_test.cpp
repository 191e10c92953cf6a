// Runtime objects: made in one block by fl_make_shared, knowing themselves
// through a weak reference, cast by run-time type, made nested and on two
// threads at once.
#include "dravel/flcore/fl_shared_ptr.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <vector>

#include "FlTestObjects.h"
#include "PeakAllocationProbe.h"
#include "dravel/flcore/fl_construction_stack.h"
#include "dravel/flcore/FLPoint_impl.h"
#include "orlet/OlMemory.h"

namespace dravel::test {
namespace {

using flcore::fl_make_shared;
using flcore::fl_shared_ptr;

// The pointer type may hold no state beyond boost::shared_ptr's own; an added field stops the
// build here.
static_assert(sizeof(fl_shared_ptr<FlPlainObject>) == sizeof(boost::shared_ptr<FlPlainObject>));

TEST(FlShared, ObjectFormsAndCasts)
{
    const fl_shared_ptr<FlPlainObject> object = fl_make_shared<FlPlainObject>();
    EXPECT_EQ(object->typeOf().textForm(), "object");
    EXPECT_EQ(object->toString().textForm(), "[object dravel::test::FlPlainObject]");
    EXPECT_EQ(object->getTypeInfo(), typeid(FlPlainObject));
    // Unlike FlPlainObject, FlOtherObject reports its base class and not itself, so getTypeInfo()
    // need not match the C++ class that was made.
    EXPECT_EQ(fl_make_shared<FlOtherObject>()->getTypeInfo(), typeid(fl::FLBaseForShared_impl));

    const fl_shared_ptr<flcore::fl_object> asBase = object;
    EXPECT_EQ(fl_shared_ptr<FlPlainObject>(boost::dynamic_pointer_cast<FlPlainObject>(asBase)), object);
    EXPECT_FALSE(boost::dynamic_pointer_cast<FlOtherObject>(asBase));
    // The two owners are object and asBase. The pointers made by the casts above are temporaries
    // that die with their statements, so they leave no trace in the count.
    EXPECT_EQ(object.use_count(), 2);

    EXPECT_EQ(object->sharedFromThis<FlPlainObject>(), object);
    // Asking for a type the object does not have gives an empty pointer, not a wrongly typed one.
    EXPECT_FALSE(object->sharedFromThis<FlOtherObject>());
    // Built outside fl_make_shared, an object knows no block of its own.
    FlPlainObject onStack;
    EXPECT_FALSE(onStack.sharedFromThis<FlPlainObject>());
}

TEST(FlShared, NestedMakeShared)
{
    const fl_shared_ptr<FlNestingObject> outer = fl_make_shared<FlNestingObject>();
    ASSERT_TRUE(outer->inner);
    // Making the outer object also makes the inner one, so two constructions are open at once.
    // Each must end up with its own block; a mix-up would show as one object answering with the
    // other's pointer.
    EXPECT_EQ(outer->sharedFromThis<FlNestingObject>(), outer);
    EXPECT_EQ(outer->inner->sharedFromThis<FlPlainObject>(), outer->inner);
    // A count of 1 shows that knowing itself costs an object no strong reference; with one it
    // could never be freed.
    EXPECT_EQ(outer.use_count(), 1);
    EXPECT_EQ(outer->inner.use_count(), 1);
}

TEST(FlShared, TwoThreadsOwnSelf)
{
    constexpr int kObjectsPerThread = 5000;
    struct Run {
        // Neither thread enters its loop before both have arrived, so the constructions overlap.
        std::latch start{2};
        // One vector per thread, so the makers need no lock. This matters for vector<bool> too,
        // whose neighbouring elements share a word.
        std::vector<fl_shared_ptr<FlPlainObject>> made[2];
        std::vector<bool> ownSelf[2];
    };
    // The makers hold the state through a shared pointer captured by value, so it stays alive for
    // as long as either of them runs, whatever becomes of this frame.
    const auto run = std::make_shared<Run>();
    auto maker = [run](int side) {
        return [run, side] {
            run->start.arrive_and_wait();
            for (int i = 0; i < kObjectsPerThread; ++i) {
                fl_shared_ptr<FlPlainObject> object = fl_make_shared<FlPlainObject>();
                // The comparison comes before the move below, which empties object. Results are
                // stored here and checked after the threads have ended.
                run->ownSelf[side].push_back(object->sharedFromThis<FlPlainObject>() == object);
                run->made[side].push_back(std::move(object));
            }
        };
    };
    const bool ended = endsInTime([run, maker] {
        std::thread second(maker(1));
        maker(0)();
        // Joined inside the timed job, so its end means that both makers are done.
        second.join();
    });
    // Must come before the vectors are read: after a timeout a maker might still be writing to
    // them.
    ASSERT_TRUE(ended) << "making objects on two threads did not end";
    for (int side = 0; side < 2; ++side) {
        ASSERT_EQ(run->ownSelf[side].size(), static_cast<std::size_t>(kObjectsPerThread));
        for (int i = 0; i < kObjectsPerThread; ++i) {
            EXPECT_TRUE(run->ownSelf[side][i]) << "thread " << side << " object " << i;
            EXPECT_EQ(run->made[side][i].use_count(), 1);
        }
    }
}

TEST(FlShared, OneAllocationPerObject)
{
    fl_make_shared<FlPlainObject>(); // the construction stack's first use
    // Read after one object has been made and dropped, so whatever the first use allocates for
    // good is already in the baseline.
    const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
    boost::weak_ptr<fl::flash::geom::FLPoint_impl> lingering;
    {
        PeakAllocationProbe probe;
        // Growth is measured against the peak; starting below it would hide the first allocations.
        ASSERT_TRUE(probe.isAtPeak());
        fl_shared_ptr<fl::flash::geom::FLPoint_impl> point = fl_make_shared<fl::flash::geom::FLPoint_impl>();
        // One block holds both the object and its reference counts.
        EXPECT_EQ(probe.peakGrowth(), 1);
        fl_shared_ptr<FlNestingObject> nesting = fl_make_shared<FlNestingObject>();
        // The growth is cumulative: 1 for the point, then 2 for the nesting object and its inner
        // one, 3 in all.
        EXPECT_EQ(probe.peakGrowth(), 3);
        lingering = point;
    }
    // The object is gone; its block stays while a weak reference lives.
    EXPECT_TRUE(lingering.expired());
    // Both strong pointers went with the scope. The nesting object's two blocks are back, and the
    // one left belongs to the point, held by lingering.
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore + 1);
    lingering.reset();
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore);
}

TEST(FlShared, ObjectsAreMadeInEveryRuntimeLife)
{
    // The second round shows that the stack can be created again after it was disposed of.
    for (int life = 0; life < 2; ++life) {
        flcore::fl_construction_stack::createInstance();
        const fl_shared_ptr<FlNestingObject> during = fl_make_shared<FlNestingObject>();
        EXPECT_EQ(during->sharedFromThis<FlNestingObject>(), during);
        EXPECT_EQ(during->inner->sharedFromThis<FlPlainObject>(), during->inner);
        // Taken while during and its inner object are alive. They stay so past the disposal, so
        // the drop of one block can only be the stack's.
        const std::uint32_t blocksHeld = orlet::OlMemoryProvider::getBlockCount();
        flcore::fl_construction_stack::onDisposeInstance();
        EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksHeld - 1) << "the stack outlived the instance";

        // Objects can be made with the instance disposed of, and they still know themselves.
        const fl_shared_ptr<FlPlainObject> between = fl_make_shared<FlPlainObject>();
        EXPECT_EQ(between->sharedFromThis<FlPlainObject>(), between);
    }
}

TEST(FlShared, SelfIsEmptyOnceTheLastUseIsGone)
{
    bool selfWasEmpty = false;
    // The temporary is the sole owner, so reset() destroys the object at once and the flag is set
    // before it is read. It starts as false, so an object that never reports fails the test.
    fl_make_shared<FlSelfCheckingObject>(selfWasEmpty).reset();
    EXPECT_TRUE(selfWasEmpty);
}

TEST(FlShared, FailedConstructionReleasesBlockAndLock)
{
    fl_make_shared<FlPlainObject>();
    const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
    EXPECT_THROW(fl_make_shared<FlThrowingObject>(), std::runtime_error);
    // The exception left no block behind, neither for the object nor for its counts.
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore);

    // Shared with the job by value, so a job stuck on the lock never refers to a local of a test
    // that has moved on.
    const auto madeElsewhere = std::make_shared<bool>(false);
    ASSERT_TRUE(endsInTime([madeElsewhere] {
        const fl_shared_ptr<FlPlainObject> object = fl_make_shared<FlPlainObject>();
        *madeElsewhere = object->sharedFromThis<FlPlainObject>() == object;
    })) << "the construction lock stayed taken";
    EXPECT_TRUE(*madeElsewhere);
}

} // namespace
} // namespace dravel::test

// The dispatcher: listener records by priority and phase, the results of a
// dispatch, the capture, target and bubbling walk, removal during a walk
// (nested walks included), stop flags, and listeners that died.
#include "dravel/flcore/FLEventDispatcher_impl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../FlEventLog.h"
#include "CapturingSink.h"
#include "dravel/flcore/FLDisplayObjectContainer_impl.h"

namespace dravel::test {
namespace {

using fl::FLString;
using fl::flash::display::FLDisplayObjectContainer_impl;
using fl::flash::events::FLEventDispatcher_impl;
using flcore::fl_make_shared;
using flcore::fl_shared_ptr;

const FLString kPing("ping");

// grandparent > parent > child, each a container.
struct FlLine {
    // The member initializers further down run before this body, so the three containers already
    // exist when they are linked.
    FlLine()
    {
        grandparent->addChild(parent);
        parent->addChild(child);
    }
    fl_shared_ptr<FLDisplayObjectContainer_impl> grandparent = fl_make_shared<FLDisplayObjectContainer_impl>();
    fl_shared_ptr<FLDisplayObjectContainer_impl> parent = fl_make_shared<FLDisplayObjectContainer_impl>();
    fl_shared_ptr<FLDisplayObjectContainer_impl> child = fl_make_shared<FLDisplayObjectContainer_impl>();
};

// The listeners are registered in an order that differs from the expected one, so the result can
// come only from the walk: capture from the outermost ancestor inward, then the target, then
// bubbling outward.
TEST(FlDispatch, CaptureTargetBubbleOrder)
{
    FlEventLog log;
    FlLine line;
    const fl_shared_ptr<FlEvent> event = makeEvent(kPing, true);
    listen(*line.grandparent, kPing, log.listener("grandparent capture"), true);
    listen(*line.parent, kPing, log.listener("parent bubble"));
    listen(*line.parent, kPing, log.listener("parent capture"), true);
    // This one stays silent in the first dispatch, where the child is the target, since capture
    // records are not called in the target phase. It is heard later, when the child is an ancestor
    // of the target.
    listen(*line.child, kPing, log.listener("child capture"), true);
    listen(*line.child, kPing, log.listener("child"));

    EXPECT_TRUE(line.child->dispatchEvent(event));
    const std::vector<std::string> order{"grandparent capture", "parent capture", "child", "parent bubble"};
    EXPECT_EQ(log.names(), order);
    const std::vector<std::int32_t> phases{1, 1, 2, 3};
    // The parent stands in the list twice, once for its capture record and once for its bubbling
    // record.
    const std::vector<const void*> at{line.grandparent.get(), line.parent.get(), line.child.get(), line.parent.get()};
    // The name check above does not end the test when it fails, so the loop is bounded by both
    // lengths and cannot read past a shorter log.
    for (std::size_t i = 0; i < log.heard.size() && i < phases.size(); ++i) {
        EXPECT_EQ(log.heard[i].phase, phases[i]) << log.heard[i].who;
        EXPECT_EQ(log.heard[i].currentTarget, at[i]) << log.heard[i].who;
        EXPECT_EQ(log.heard[i].target, line.child.get()) << log.heard[i].who;
    }
    EXPECT_FALSE(event->target());
    EXPECT_FALSE(event->currentTarget());
    // The targets are released after the dispatch, but the phase keeps the last value it was
    // given, here 3 for bubbling.
    EXPECT_EQ(event->eventPhase(), 3);

    // A child that does not listen itself still sends the event up.
    log.heard.clear();
    const auto silent = fl_make_shared<FLDisplayObjectContainer_impl>();
    line.child->addChild(silent);
    // willTrigger() takes the ancestors into account, while hasEventListener() asks about the
    // object alone.
    EXPECT_TRUE(silent->willTrigger(kPing));
    EXPECT_FALSE(silent->hasEventListener(kPing));
    // The same event is sent a second time, now with a new target. The child is passed on the way
    // down in phase 1 and on the way up in phase 3, so both of its listeners are heard.
    EXPECT_TRUE(silent->dispatchEvent(event));
    EXPECT_EQ(log.names(), (std::vector<std::string>{"grandparent capture", "parent capture", "child capture", "child",
                                                     "parent bubble"}));
}

// The result depends on more than prevention. A dispatcher that never had an entry for the type
// returns true. One with an entry but no listener called returns false, whether the entry is empty
// or holds capture records alone. Once a listener has run, the result is true unless the event was
// prevented.
TEST(FlDispatch, ResultsOfADispatch)
{
    FlEventLog log;
    const auto prevent = [](FlEvent& event) { event.preventDefault(); };
    const struct {
        const char* name;
        std::function<void(FLEventDispatcher_impl&)> prepare;
        bool bubbles;
        bool cancelable;
        bool result;
        std::vector<std::string> heard;
    } cases[] = {
        {"no entry", [](FLEventDispatcher_impl&) {}, false, false, true, {}},
        {"no entry, bubbling", [](FLEventDispatcher_impl&) {}, true, false, true, {}},
        {"added and removed",
         [&](FLEventDispatcher_impl& at) {
             // The listener is kept in a variable because the removal must name the same object
             // that was added.
             const auto gone = log.listener("gone");
             listen(at, kPing, gone);
             at.removeEventListener(kPing, gone);
         },
         false,
         false,
         false,
         {}},
        {"capture listeners only",
         [&](FLEventDispatcher_impl& at) { listen(at, kPing, log.listener("c"), true); },
         false,
         false,
         false,
         {}},
        {"prevented",
         [&](FLEventDispatcher_impl& at) { listen(at, kPing, log.listener("p", prevent)); },
         false,
         true,
         false,
         {"p"}},
        {"not cancelable",
         [&](FLEventDispatcher_impl& at) { listen(at, kPing, log.listener("p", prevent)); },
         false,
         false,
         true,
         {"p"}},
        // Off the display list a bubbling event is heard at the target only.
        {"bubbling, no display object",
         [&](FLEventDispatcher_impl& at) { listen(at, kPing, log.listener("target")); },
         true,
         false,
         true,
         {"target"}},
    };
    for (const auto& c : cases) {
        log.heard.clear();
        // Each row needs its own dispatcher: an entry left by an earlier row would turn the result
        // of the rows without an entry from true to false.
        const auto dispatcher = fl_make_shared<FLEventDispatcher_impl>();
        c.prepare(*dispatcher);
        const fl_shared_ptr<FlEvent> event = makeEvent(kPing, c.bubbles, c.cancelable);
        EXPECT_EQ(dispatcher->dispatchEvent(event), c.result) << c.name;
        EXPECT_EQ(log.names(), c.heard) << c.name;
        EXPECT_FALSE(event->target()) << c.name;
        // There are no ancestors here, so whatever was heard must have been heard in the target
        // phase. Rows where nothing was heard pass without a check.
        for (const FlHeard& heard : log.heard) EXPECT_EQ(heard.phase, 2) << c.name;
    }
    // An empty event changes nothing.
    EXPECT_FALSE(fl_make_shared<FLEventDispatcher_impl>()->dispatchEvent({}));
}

// A higher priority is called first, and equal priorities keep the order of registration. With 5
// for urgent and 0 for the others, the order is urgent, first, twice, last. Had the second
// registration of twice raised its priority to 9, it would have come before urgent.
TEST(FlDispatch, PriorityOrderAndDuplicates)
{
    FlEventLog log;
    const auto dispatcher = fl_make_shared<FLEventDispatcher_impl>();
    const auto first = log.listener("first");
    const auto twice = log.listener("twice");
    listen(*dispatcher, kPing, first);
    listen(*dispatcher, kPing, twice);
    // The same object and phase again: one record, its priority unchanged.
    listen(*dispatcher, kPing, twice, false, 9);
    listen(*dispatcher, kPing, log.listener("urgent"), false, 5);
    listen(*dispatcher, kPing, log.listener("last"));
    dispatcher->dispatchEvent(makeEvent(kPing));
    EXPECT_EQ(log.names(), (std::vector<std::string>{"urgent", "first", "twice", "last"}));

    // Capture and non-capture are two records; one removal takes both.
    const auto both = log.listener("both");
    listen(*dispatcher, kPing, both, true);
    listen(*dispatcher, kPing, both, false);
    // One reference is the local variable and the other two belong to the capture and the
    // non-capture record.
    EXPECT_EQ(both.use_count(), 3);
    dispatcher->removeEventListener(kPing, both);
    EXPECT_EQ(both.use_count(), 1);
}

// The walk runs over the live, sorted records and not over a snapshot. The adder has priority 0.
// The listener added at -1 lands after it and is still reached, while the one added at 1 lands in
// front, where the walk has already passed, and is not heard in this dispatch.
TEST(FlDispatch, ListenerAddedDuringWalk)
{
    FlEventLog log;
    const auto dispatcher = fl_make_shared<FLEventDispatcher_impl>();
    const auto behind = log.listener("behind");
    const auto ahead = log.listener("ahead");
    listen(*dispatcher, kPing, log.listener("adder", [&](FlEvent&) {
        listen(*dispatcher, kPing, behind, false, -1);
        listen(*dispatcher, kPing, ahead, false, 1);
    }));
    dispatcher->dispatchEvent(makeEvent(kPing));
    // Sorted in behind the record being called, the new one takes part.
    EXPECT_EQ(log.names(), (std::vector<std::string>{"adder", "behind"}));
}

TEST(FlDispatch, RemoveSelfDuringDispatch)
{
    FlEventLog log;
    const auto dispatcher = fl_make_shared<FLEventDispatcher_impl>();
    // The variable is declared before it is assigned because the lambda removes the listener
    // through it. The capture is by reference, so the lambda sees the assigned value when it runs
    // and adds no reference to the count.
    fl_shared_ptr<FlListener> once;
    once = log.listener("once", [&](FlEvent&) {
        dispatcher->removeEventListener(kPing, once);
        // Removed again during the same walk: nothing more to mark.
        dispatcher->removeEventListener(kPing, once);
    });
    listen(*dispatcher, kPing, once);
    listen(*dispatcher, kPing, log.listener("after"));
    EXPECT_TRUE(dispatcher->dispatchEvent(makeEvent(kPing)));
    // The count of 1 is the local variable alone, so the removed record must have been released by
    // the time the dispatch returned.
    EXPECT_EQ(once.use_count(), 1) << "the record outlived its dispatch";
    EXPECT_TRUE(dispatcher->dispatchEvent(makeEvent(kPing)));
    // The first dispatch gives once and after, the second gives after alone. Removing the current
    // record did not make the walk skip the next one.
    EXPECT_EQ(log.names(), (std::vector<std::string>{"once", "after", "after"}));

    // Removed during the walk and added again, a listener is registered anew.
    const auto again = log.listener("again");
    log.heard.clear();
    // This listener has priority 0 and runs before the record of again at -2. It removes that
    // record and registers a new one at -1, which still lies ahead of the walk. The listener must
    // be heard once: twice would mean that the removed record was called as well.
    listen(*dispatcher, kPing, log.listener("re-adder", [&](FlEvent&) {
        dispatcher->removeEventListener(kPing, again);
        listen(*dispatcher, kPing, again, false, -1);
    }));
    listen(*dispatcher, kPing, again, false, -2);
    dispatcher->dispatchEvent(makeEvent(kPing));
    EXPECT_EQ(log.names(), (std::vector<std::string>{"after", "re-adder", "again"}));
    // The two references are the local variable and the new record; the old record has been
    // dropped.
    EXPECT_EQ(again.use_count(), 2);
    dispatcher->removeEventListener(kPing, again);
    EXPECT_EQ(again.use_count(), 1);
}

TEST(FlDispatch, NestedDispatchKeepsOuterWalk)
{
    // The outer walk stands on the first record while a nested dispatch of
    // the same type at the same object runs; neither order of removing that
    // record and nesting may free it under the outer walk.
    for (const bool removeFirst : {true, false}) {
        FlEventLog log;
        const auto dispatcher = fl_make_shared<FLEventDispatcher_impl>();
        fl_shared_ptr<FlListener> nester;
        bool nested = false;
        nester = log.listener("nester", [&](FlEvent&) {
            // The nested dispatch reaches this listener again when it has not been removed yet.
            // Without this guard it would dispatch without end.
            if (nested) return;
            nested = true;
            // Removed first, the listener is skipped by the nested walk, which calls second alone.
            // The outer walk then goes on to second, giving nester, second, second.
            if (removeFirst) dispatcher->removeEventListener(kPing, nester);
            dispatcher->dispatchEvent(makeEvent(kPing));
            // Removed afterwards, the listener is called by the nested walk too and returns at the
            // guard. That gives nester, nester, second from the nested walk and a last second from
            // the outer one.
            if (!removeFirst) dispatcher->removeEventListener(kPing, nester);
        });
        listen(*dispatcher, kPing, nester);
        listen(*dispatcher, kPing, log.listener("second"));
        EXPECT_TRUE(dispatcher->dispatchEvent(makeEvent(kPing)));
        const std::vector<std::string> expected =
            removeFirst ? std::vector<std::string>{"nester", "second", "second"}
                        : std::vector<std::string>{"nester", "nester", "second", "second"};
        EXPECT_EQ(log.names(), expected) << (removeFirst ? "removed, then nested" : "nested, then removed");
        // Once the outermost walk has ended, the record must be gone in both orders, leaving the
        // local reference.
        EXPECT_EQ(nester.use_count(), 1);
    }
}

// An ordinary stop lets the remaining listeners of the current object run and keeps the event from
// going further up. An immediate stop also skips the remaining listeners of the same object.
TEST(FlDispatch, StopFlags)
{
    FlEventLog log;
    FlLine line;
    const auto stopImmediate = [](FlEvent& event) { event.stopImmediatePropagation(); };
    const auto stop = [](FlEvent& event) { event.stopPropagation(); };
    listen(*line.parent, kPing, log.listener("parent"));
    listen(*line.child, kPing, log.listener("child stops", stop));
    listen(*line.child, kPing, log.listener("child after"));
    // The event bubbles, so the parent would be heard if the child had not stopped it.
    line.child->dispatchEvent(makeEvent(kPing, true));
    EXPECT_EQ(log.names(), (std::vector<std::string>{"child stops", "child after"}));

    log.heard.clear();
    const auto other = fl_make_shared<FLEventDispatcher_impl>();
    listen(*other, kPing, log.listener("stops at once", stopImmediate));
    listen(*other, kPing, log.listener("skipped"));
    const fl_shared_ptr<FlEvent> event = makeEvent(kPing);
    other->dispatchEvent(event);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"stops at once"}));
    // The next dispatch starts with the flags cleared.
    listen(*other, kPing, log.listener("first now"), false, 1);
    log.heard.clear();
    // The same event object is sent again with its stop flag set by the first dispatch. A flag
    // that survived would keep the walk from getting past first now, so hearing stops at once
    // after it shows the flags were reset.
    other->dispatchEvent(event);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"first now", "stops at once"}));
}

TEST(FlDispatch, DeadListenersAndBindings)
{
    // The threshold is lowered so that the dispatcher's messages reach the sink, whose contents
    // are checked below.
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    CapturingSink sink;
    FlEventLog log;
    const auto dispatcher = fl_make_shared<FLEventDispatcher_impl>();

    // Held by nobody but its weak record: reported, not handled, removed.
    listen(*dispatcher, kPing, log.listener("weak"), false, 0, true);
    // The listener was a temporary and died at the end of the statement that registered it. Nobody
    // could be called, so the result is false.
    EXPECT_FALSE(dispatcher->dispatchEvent(makeEvent(kPing)));
    EXPECT_TRUE(sink.contains("listener <dravel assertion failed>"));
    EXPECT_TRUE(sink.contains("src/fl/flash/events/flash_FLEventDispatcher"));
    sink.clear();
    // The sink was cleared first, so a message found now could come only from this dispatch. The
    // result is still false, because the entry for the type remains although its record is gone.
    EXPECT_FALSE(dispatcher->dispatchEvent(makeEvent(kPing)));
    EXPECT_FALSE(sink.contains("assertion failed")) << "the dead record stayed";

    // Bound listeners are held strongly, run while their owner lives and
    // match each other for removal.
    struct Owner : fl::FLBaseForShared_impl {
        void onPing(fl_shared_ptr<FlEvent>) { ++calls; }
        int calls = 0;
    };
    // The owner is not const because it is reset further down to let it die before its listener.
    auto owner = fl_make_shared<Owner>();
    const auto bound = FlListener::bind<Owner, &Owner::onPing>(owner);
    listen(*dispatcher, kPing, bound, false, 0, true);
    // The registration asked for a weak record, yet the count is 2: the local variable and a
    // strong reference in the record.
    EXPECT_EQ(bound.use_count(), 2);
    dispatcher->dispatchEvent(makeEvent(kPing));
    EXPECT_EQ(owner->calls, 1);
    // The listener passed here is a new object. It matches the registered one because both bind
    // the same method to the same owner, and the count falling to 1 proves the removal.
    dispatcher->removeEventListener(kPing, FlListener::bind<Owner, &Owner::onPing>(owner));
    EXPECT_EQ(bound.use_count(), 1);

    // An owner that is gone: not called, but handled, and its record goes.
    listen(*dispatcher, kPing, bound);
    owner.reset();
    // The bound listener is still alive through the local variable, but its owner is not. The
    // dispatch counts as handled and returns true, unlike the dead weak listener above, and drops
    // the record.
    EXPECT_TRUE(dispatcher->dispatchEvent(makeEvent(kPing)));
    EXPECT_EQ(bound.use_count(), 1);
    // With the record gone, the entry is empty and the result changes from true to false.
    EXPECT_FALSE(dispatcher->dispatchEvent(makeEvent(kPing)));
    EXPECT_FALSE(sink.contains("assertion failed"));
}

} // namespace
} // namespace dravel::test

// Events: a new event's fields and text form, the default-prevented rule,
// clones taken during a dispatch, and the text forms, class names and
// clones of the whole event family.
#include "dravel/flcore/FLEvent_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../FlEventLog.h"
#include "dravel/flcore/FLKeyboardEvent_impl.h"
#include "dravel/flcore/FLMouseEvent_impl.h"
#include "dravel/flcore/FLResizeEvent_impl.h"
#include "dravel/flcore/FLTouchEvent_impl.h"

namespace dravel::test {
namespace {

using fl::FLString;
using fl::flash::events::FLEventDispatcher_impl;
using fl::flash::events::FLKeyboardEvent_impl;
using fl::flash::events::FLMouseEvent_impl;
using fl::flash::events::FLTouchEvent_impl;
using fl::mx::events::FLResizeEvent_impl;
using flcore::fl_make_shared;
using flcore::fl_shared_ptr;

// Each row gives a type, the two constructor flags and the full expected text. The strings are
// compared whole, so a change to the spelling, spacing or order of any part fails the test.
TEST(FlEvent, NewEventTextForm)
{
    const struct {
        FLString type;
        bool bubbles;
        bool cancelable;
        const char* text;
    } cases[] = {
        {FlEvent::kEnterFrame, false, false, "[Event type=\"enterFrame\" bubbles=false cancelable=false eventPhae=2]"},
        {FLString("x"), true, true, "[Event type=\"x\" bubbles=true cancelable=true eventPhae=2]"},
        {FLString(), false, false, "[Event type=\"null\" bubbles=false cancelable=false eventPhae=2]"},
        {FLString(""), false, true, "[Event type=\"\" bubbles=false cancelable=true eventPhae=2]"},
    };
    for (const auto& c : cases) {
        const fl_shared_ptr<FlEvent> event = makeEvent(c.type, c.bubbles, c.cancelable);
        EXPECT_EQ(event->toString().text(), c.text);
        EXPECT_FALSE(event->toString().isNull());
        // The text form cannot show whether a type is null: the null type prints the word null
        // inside the quotes, just as FLString("null") would. This check keeps null apart from the
        // empty string, which is not null and prints as empty quotes.
        EXPECT_EQ(event->type().isNull(), c.type.isNull());
        // A new event has no targets, although its text already reports phase 2.
        EXPECT_FALSE(event->target() || event->currentTarget());
        EXPECT_FALSE(event->isDefaultPrevented() || event->isImmediatePropagationStopped() ||
                     event->isPropagationStopped());
        // Preventing takes effect only on a cancelable event. The x row and the empty-string row
        // end up prevented, while for the enterFrame row and the null row the call leaves the flag
        // false.
        event->preventDefault();
        EXPECT_EQ(event->isDefaultPrevented(), c.cancelable) << c.text;
    }
}

TEST(FlEvent, CloneDuringDispatchKeepsTargetsPhaseAndFlags)
{
    FlEventLog log;
    const auto dispatcher = fl_make_shared<FLEventDispatcher_impl>();
    fl_shared_ptr<FlEvent> copy;
    // The clone has to be taken inside the listener, because the event drops its targets before
    // dispatchEvent returns. Both flags are set before clone() so that the copy can carry them.
    listen(*dispatcher, FlEvent::kChange, log.listener("cloner", [&](FlEvent& event) {
        event.preventDefault();
        event.stopPropagation();
        copy = event.clone();
    }));
    const fl_shared_ptr<FlEvent> event = makeEvent(FlEvent::kChange, false, true);
    // The event is cancelable and its listener prevents it, so the dispatch reports false.
    EXPECT_FALSE(dispatcher->dispatchEvent(event));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, event);
    EXPECT_EQ(copy->target(), dispatcher);
    EXPECT_EQ(copy->currentTarget(), dispatcher);
    EXPECT_EQ(copy->eventPhase(), 2);
    EXPECT_TRUE(copy->isDefaultPrevented());
    EXPECT_TRUE(copy->isPropagationStopped());
    // stopPropagation() sets just the weaker of the two stop flags, and the clone must not turn it
    // into an immediate stop.
    EXPECT_FALSE(copy->isImmediatePropagationStopped());
    EXPECT_TRUE(copy->cancelable());
    // The clone must hand out shared pointers to itself. One that still referred to the source
    // would return the dispatched event here.
    EXPECT_EQ(copy->sharedFromThis<FlEvent>(), copy);
    // The dispatched event let go of its targets; the clone holds its own.
    EXPECT_FALSE(event->target());
    // The three references are the local variable and the clone's target and currentTarget. If the
    // dispatched event still held its own pair, the count would be 5.
    EXPECT_EQ(dispatcher.use_count(), 3);
}

TEST(FlEvent, FamilyTextFormsAndClones)
{
    const auto related = fl_make_shared<FLEventDispatcher_impl>();
    // The touch event receives related twice, as related object and as samples, and the mouse
    // event once. The reference count at the end of the test depends on this.
    const fl_shared_ptr<FlEvent> events[] = {
        fl_make_shared<FLTouchEvent_impl>(FLTouchEvent_impl::kTouchBegin, true, false, 3, true, 1, 2, 3, 4, 0.5,
                                          related, true, false, true, false, true, 7, FLString("intent"), related,
                                          true),
        fl_make_shared<FLMouseEvent_impl>(FLMouseEvent_impl::kMouseDown, false, false, 1, 2, related, true, true, false,
                                          true, -3, false, true, 2),
        fl_make_shared<FLKeyboardEvent_impl>(FLKeyboardEvent_impl::kKeyDown, false, true),
        fl_make_shared<FLResizeEvent_impl>(FLResizeEvent_impl::kResize, false, false, 800, 600),
    };
    const char* texts[] = {
        "[TouchEvent type=\"touchBegin\" bubbles=true cancelable=false eventPhae=2]",
        "[MouseEvent type=\"mouseDown\" bubbles=false cancelable=false eventPhae=2]",
        "[KeyboardEvent type=\"keyDown\" bubbles=false cancelable=true eventPhae=2]",
        "[Event type=\"resize\" bubbles=false cancelable=false eventPhae=2 oldWidth=800 oldHeight=600]",
    };
    // Each clone lives for one pass of the loop, so it adds nothing to the final reference count.
    for (std::size_t i = 0; i < std::size(events); ++i) {
        const fl_shared_ptr<FlEvent> copy = events[i]->clone();
        EXPECT_EQ(events[i]->toString().text(), texts[i]);
        EXPECT_EQ(copy->toString().text(), texts[i]);
        // Comparing the dynamic types catches a class that inherits clone() from its base and so
        // yields a base object.
        EXPECT_EQ(copy->getTypeInfo(), events[i]->getTypeInfo()) << texts[i];
    }
    // Own fields travel with the clone, shared pointers as new references.
    const auto touch = boost::dynamic_pointer_cast<FLTouchEvent_impl>(events[0]->clone());
    // A failed cast gives a null pointer, so the test must stop here before the fields are read.
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->relatedObject, related);
    EXPECT_EQ(touch->touchIntent.text(), "intent");
    EXPECT_EQ(touch->pressure, 0.5);
    // NaN is unequal to itself, so an equality check against the source event would fail even for
    // a correct clone.
    EXPECT_TRUE(std::isnan(touch->stageX));
    const auto resize = boost::dynamic_pointer_cast<FLResizeEvent_impl>(events[3]->clone());
    ASSERT_TRUE(resize);
    EXPECT_EQ(resize->oldWidth, 800);
    EXPECT_EQ(resize->oldHeight, 600);
    // Stored height first, as the runtime keeps it.
    EXPECT_LT(static_cast<const void*>(&resize->oldHeight), static_cast<const void*>(&resize->oldWidth));
    // One local reference, two in the stored touch event, one in the stored mouse event and two in
    // the touch clone make 6.
    EXPECT_EQ(related.use_count(), 6);
}

TEST(FlEvent, TypeNamesKeepTheirSpelling)
{
    // The rows bind to the constants by reference, so the checks read the static objects
    // themselves. A constant's name does not predict its text, as kDoubleClick with dblClick
    // shows, so neither can be derived from the other.
    const struct {
        const FLString& constant;
        const char* text;
    } cases[] = {
        {FLTouchEvent_impl::kProximityRollOut, "proxomityRollOut"},
        {FLMouseEvent_impl::kRightClick, "rightClock"},
        {FLMouseEvent_impl::kDoubleClick, "dblClick"},
        {FlEvent::kQualifiedClassName, "flash.events.Event"},
        {FlEvent::kAddedToStage, "addedToStage"},
        {FlEvent::kRemovedFromStage, "removedFromStage"},
        {FlEvent::kTextInteractionModeChange, "textInteractionModeChange"},
        {FLResizeEvent_impl::kResize, "resize"},
        {FLKeyboardEvent_impl::kKeyUp, "keyUp"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.constant.isNull()) << c.text;
        EXPECT_EQ(c.constant.text(), c.text);
    }
    // The resize event's constant is its own, apart from the base's.
    EXPECT_NE(&FLResizeEvent_impl::kResize, &FlEvent::kResize);
}

} // namespace
} // namespace dravel::test

// Touch and mouse events: what their constructors store (in the order the
// runtime keeps), NaN stage positions, and the fill operations the runtime
// root calls before each input dispatch.
#include "dravel/flcore/FLTouchEvent_impl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dravel/flcore/FLEventDispatcher_impl.h"
#include "dravel/flcore/FLMouseEvent_impl.h"
#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::test {
namespace {

using fl::FLString;
using fl::flash::events::FLEventDispatcher_impl;
using fl::flash::events::FLMouseEvent_impl;
using fl::flash::events::FLTouchEvent_impl;
using flcore::fl_make_shared;

// The event is built with non-default values in nearly all fields, so that the later
// setTouchPoint() call has something to clear. The related object and the samples are two
// different objects here, which would expose a swap of the two.
TEST(FlPointerEvents, TouchFieldsAndTouchPoint)
{
    const auto related = fl_make_shared<FLEventDispatcher_impl>();
    const auto samples = fl_make_shared<FLEventDispatcher_impl>();
    const auto touch =
        fl_make_shared<FLTouchEvent_impl>(FLTouchEvent_impl::kTouchBegin, false, false, 7, true, 1.5, 2.5, 3, 4, 1.0,
                                          related, true, true, true, true, true, 9, FLString("intent"), samples, true);
    EXPECT_EQ(touch->touchPointID, 7);
    EXPECT_TRUE(touch->isPrimaryTouchPoint);
    EXPECT_TRUE(touch->isTouchPointCanceled);
    EXPECT_EQ(touch->localX, 1.5);
    EXPECT_EQ(touch->localY, 2.5);
    EXPECT_EQ(touch->sizeX, 3);
    EXPECT_EQ(touch->sizeY, 4);
    EXPECT_EQ(touch->timestamp, 9);
    EXPECT_EQ(touch->relatedObject, related);
    EXPECT_EQ(touch->samples, samples);
    EXPECT_FALSE(touch->isRelatedObjectInaccessible);
    EXPECT_TRUE(std::isnan(touch->stageX) && std::isnan(touch->stageY));
    // isnan() accepts a NaN of either sign, so the clear sign bit is checked separately.
    EXPECT_FALSE(std::signbit(touch->stageX));
    // The fifth argument is stored after the canceled flag.
    EXPECT_LT(static_cast<const void*>(&touch->isTouchPointCanceled),
              static_cast<const void*>(&touch->isPrimaryTouchPoint));

    // One call writes each coordinate twice, 10 to localX and stageX and 20 to localY and stageY.
    // Apart from the id and the pressure, the fields checked below go back to zero, null or false.
    touch->setTouchPoint(2, 10, 20);
    EXPECT_EQ(touch->touchPointID, 2);
    EXPECT_EQ(touch->localX, 10);
    EXPECT_EQ(touch->stageX, 10);
    EXPECT_EQ(touch->localY, 20);
    EXPECT_EQ(touch->stageY, 20);
    EXPECT_EQ(touch->pressure, 1.0) << "the pressure is kept";
    // Before the call these were 3, 4 and 9, so any one of them left behind would make the sum
    // non-zero.
    EXPECT_EQ(touch->sizeX + touch->sizeY + touch->timestamp, 0);
    EXPECT_FALSE(touch->relatedObject || touch->samples);
    EXPECT_TRUE(touch->touchIntent.isNull());
    EXPECT_FALSE(touch->ctrlKey || touch->altKey || touch->shiftKey || touch->commandKey || touch->controlKey ||
                 touch->isTouchPointCanceled || touch->isPrimaryTouchPoint);
    // The event is still alive, so a count of 1 means that it released its reference during the
    // call.
    EXPECT_EQ(related.use_count(), 1);
}

TEST(FlPointerEvents, MouseFieldsAndStagePosition)
{
    const auto related = fl_make_shared<FLEventDispatcher_impl>();
    // Each flag is passed as true so that its clearing by setStagePosition() can be seen.
    const auto mouse = fl_make_shared<FLMouseEvent_impl>(FLMouseEvent_impl::kMouseWheel, false, false, 1, 2, related,
                                                         true, true, true, true, -120, true, true, 2);
    EXPECT_EQ(mouse->localX, 1);
    EXPECT_EQ(mouse->localY, 2);
    EXPECT_EQ(mouse->delta, -120);
    EXPECT_EQ(mouse->clickCount, 2);
    EXPECT_TRUE(mouse->ctrlKey && mouse->altKey && mouse->shiftKey && mouse->buttonDown && mouse->commandKey &&
                mouse->controlKey);
    EXPECT_TRUE(std::isnan(mouse->movementX) && std::isnan(mouse->movementY));
    EXPECT_TRUE(std::isnan(mouse->stageX) && std::isnan(mouse->stageY));

    // The movement goes from NaN to 0 here, while the position is stored as both local and stage
    // coordinates.
    mouse->setStagePosition(30, 40);
    EXPECT_EQ(mouse->localX, 30);
    EXPECT_EQ(mouse->stageX, 30);
    EXPECT_EQ(mouse->localY, 40);
    EXPECT_EQ(mouse->stageY, 40);
    EXPECT_EQ(mouse->movementX, 0);
    EXPECT_EQ(mouse->movementY, 0);
    // Before the call the sum was -120 + 2 = -118. Both fields must be cleared to reach 0.
    EXPECT_EQ(mouse->delta + mouse->clickCount, 0);
    EXPECT_FALSE(mouse->relatedObject);
    EXPECT_FALSE(mouse->ctrlKey || mouse->altKey || mouse->shiftKey || mouse->buttonDown || mouse->commandKey ||
                 mouse->controlKey || mouse->isRelatedObjectInaccessible);
}

} // namespace
} // namespace dravel::test

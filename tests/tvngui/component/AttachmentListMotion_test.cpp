// The carousel list in motion: wheel, button and code steps, flicks with
// their growing speed cap, and the snap to a slot.
#include <gtest/gtest.h>

#include <cmath>

#include "CarouselSceneSupport.h"
#include "../touch/ScriptedTouchDriver.h"

namespace dravel::test {
namespace {

using carousel::ButtonClick;
using carousel::CarouselScene;
using carousel::kSlotTolerance;
using Motion = tvn::gui::AttachmentListComponentNode::Motion;

TEST(AttachmentList, WheelAndButtonSteps)
{
    CarouselScene scene("rotate5.gut");
    ASSERT_NE(scene.list, nullptr);
    // The wheel counts only over the list.
    scene.manager->getTouchManager()->setWheel(-1.0f);
    scene.frame();
    EXPECT_EQ(scene.selected(), 0);
    dravel::test::touchHover(scene.surface(), 250, 50, CarouselScene::kStep);
    scene.manager->getTouchManager()->setWheel(-1.0f);
    scene.frame();
    EXPECT_EQ(scene.list->getMotion(), Motion::None) << "a notch completes within its frame";
    EXPECT_FLOAT_EQ(scene.slot(1), 2.0f);
    EXPECT_EQ(scene.selected(), 1);

    // The next button: one slot in 0.1 s.
    ButtonClick next{scene, "next"};
    next();
    scene.frames(5);
    EXPECT_EQ(scene.list->getMotion(), Motion::Step);
    scene.frame();
    EXPECT_EQ(scene.list->getMotion(), Motion::None);
    EXPECT_NEAR(scene.slotOffset(2, 2.0f), 0.0f, kSlotTolerance);
    EXPECT_EQ(scene.selected(), 2);

    // From code: one slot in 0.3 s, refused while it runs.
    ASSERT_TRUE(scene.list->moveStep(false));
    EXPECT_FALSE(scene.list->moveStep(false));
    scene.frames(17);
    EXPECT_EQ(scene.list->getMotion(), Motion::Step);
    scene.frame();
    EXPECT_EQ(scene.list->getMotion(), Motion::None);
    EXPECT_NEAR(scene.slotOffset(1, 2.0f), 0.0f, kSlotTolerance);
    EXPECT_EQ(scene.selected(), 1);

    // A rotating list's previous button wraps past item 0.
    scene.list->selectItem(0);
    ButtonClick{scene, "prev"}();
    scene.frames(6);
    EXPECT_EQ(scene.selected(), 4);
}

TEST(AttachmentList, ButtonsStopAtTheEndsOfABoundedList)
{
    CarouselScene scene("bounded4.gut");
    ASSERT_NE(scene.list, nullptr);
    ButtonClick{scene, "prev"}();
    EXPECT_EQ(scene.list->getMotion(), Motion::None);
    scene.list->selectItem(3);
    ButtonClick{scene, "next"}();
    EXPECT_EQ(scene.list->getMotion(), Motion::None);
    ButtonClick{scene, "prev"}();
    EXPECT_EQ(scene.list->getMotion(), Motion::Step);
    scene.frames(6);
    EXPECT_EQ(scene.selected(), 2);
}

TEST(AttachmentList, FlickCapGrows)
{
    CarouselScene scene("rotate5.gut");
    ASSERT_NE(scene.list, nullptr);
    // 30 x 1 x 1280 / 1280 x MaxVelocity 40; the swipes along the axis
    // run at 4800 px/s (240 pixels over the last three updates).
    const float plain = 1200.0f;
    ASSERT_FLOAT_EQ(scene.list->getSpeedScale(), 30.0f);
    const float alongAxis[] = {1.0f, 1.5f, 2.25f};
    for (float factor : alongAxis) {
        scene.swipe(20, 50, 120, 0, 3);
        EXPECT_FLOAT_EQ(scene.list->getSpeed(), plain * factor);
        EXPECT_EQ(scene.list->getMotion(), Motion::Flick);
    }
    EXPECT_EQ(scene.list->getFlickCount(), 2);
    // A fourth stays at 2.25; one across the axis gets no boost.
    scene.swipe(20, 50, 120, 0, 3);
    EXPECT_FLOAT_EQ(scene.list->getSpeed(), plain * 2.25f);
    scene.swipe(250, 1, 0, 32, 3);
    EXPECT_FLOAT_EQ(scene.list->getSpeed(), plain);
    // A drag back against the motion starts the series again.
    scene.swipe(20, 50, 120, 0, 3);
    scene.swipe(400, 50, -120, 0, 3);
    EXPECT_FLOAT_EQ(scene.list->getSpeed(), plain);
    EXPECT_EQ(scene.list->getFlickCount(), 1);
}

TEST(AttachmentList, FlickComesToRestOnASlot)
{
    CarouselScene scene("rotate5.gut");
    ASSERT_NE(scene.list, nullptr);
    scene.swipe(100, 50, 20, 0, 3);
    ASSERT_EQ(scene.list->getMotion(), Motion::Flick);
    scene.frames(240);
    EXPECT_EQ(scene.list->getMotion(), Motion::None);
    EXPECT_EQ(scene.list->getFlickCount(), 0);
    const float first = scene.slot(0);
    EXPECT_NEAR(first, std::round(first), kSlotTolerance);
    EXPECT_NE(scene.selected(), -1);
    EXPECT_NEAR(scene.slotOffset(scene.selected(), 2.0f), 0.0f, kSlotTolerance);
}

TEST(AttachmentList, TouchStopsOnlyAVerticalFlick)
{
    CarouselScene horizontal("rotate5.gut");
    CarouselScene vertical("vertical.gut");
    ASSERT_NE(horizontal.list, nullptr);
    ASSERT_NE(vertical.list, nullptr);
    horizontal.swipe(100, 50, 60, 0, 3);
    vertical.swipe(50, 100, 0, 60, 3);
    ASSERT_GT(horizontal.list->getSpeed(), 0.0f);
    ASSERT_GT(vertical.list->getSpeed(), 0.0f);
    dravel::test::touchPress(horizontal.surface(), 250, 50);
    dravel::test::touchPress(vertical.surface(), 50, 200);
    EXPECT_GT(horizontal.list->getSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(vertical.list->getSpeed(), 0.0f);
}

} // namespace
} // namespace dravel::test

// A scroll view moved by touch: the drag and its thresholds, the axis
// filter, the flick's inertia, overscroll with its spring-back, the end
// reports, the stop at close start and the multi-touch cancels, over the
// fixture frames with whole frames of a fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PeakAllocationProbe.h"
#include "ScrollSceneSupport.h"
#include "../touch/ScriptedTouchDriver.h"

namespace dravel::test::scroll {
namespace {

using tvn::gui::ScrollviewComponentNode;

constexpr float kMotionPi = 3.14159265f;

// The frames of one motion until the scroll view is idle again (at most
// `limit`), with the view's y and the flick speed after each.
struct MotionTrace {
    std::vector<float> y;
    std::vector<float> speed;
};

MotionTrace runMotionUntilIdle(ScrollScene& scene, int limit = 600)
{
    MotionTrace trace;
    while (scene.scroll->getMotionState() != ScrollviewComponentNode::kMotionIdle &&
           static_cast<int>(trace.y.size()) < limit) {
        scene.frame();
        trace.y.push_back(scene.viewY());
        trace.speed.push_back(scene.scroll->getFlickSpeed());
    }
    return trace;
}

// Pressed near the bottom, dragged up by three strokes of 60 (3600 px/s),
// lifted where it stopped (still on the touch surface: leaving it would end
// the touch early).
void flickUpFromBottom(ScrollScene& scene)
{
    scene.press(150, 250);
    scene.drag(0, -60, 3);
    scene.lift();
}

TEST(ScrollMotion, FlingDeceleratesAt1260)
{
    ScrollScene scene;
    ASSERT_NE(scene.scroll, nullptr);
    flickUpFromBottom(scene);
    ASSERT_EQ(scene.scroll->getMotionState(), ScrollviewComponentNode::kMotionInertia);
    // 3600 px/s is capped at 50 x 30.
    EXPECT_FLOAT_EQ(scene.scroll->getFlickSpeed(), 1500.0f);
    scene.recorder.clear();
    const float startY = scene.viewY();

    const MotionTrace trace = runMotionUntilIdle(scene);
    ASSERT_FALSE(trace.speed.empty());
    // 70 x 0.6 x 30 = 1260 px/s lost every second: 21 a frame at 60 frames.
    float previous = 1500.0f;
    float previousY = startY;
    for (std::size_t i = 0; i + 1 < trace.speed.size(); ++i) {
        EXPECT_NEAR(previous - trace.speed[i], 1260.0f / 60.0f, 1e-2f) << "frame " << i;
        // Each frame moves by the speed's share of it, upward.
        EXPECT_NEAR(previousY - trace.y[i], trace.speed[i] / 60.0f, 1e-2f) << "frame " << i;
        previous = trace.speed[i];
        previousY = trace.y[i];
    }
    // About 1500 / 1260 s until idle, then the speed is 0.
    EXPECT_NEAR(static_cast<float>(trace.speed.size()) / 60.0f, 1500.0f / 1260.0f, 2.0f / 60.0f);
    EXPECT_EQ(trace.speed.back(), 0.0f);
    EXPECT_EQ(scene.recorder.count("ended"), 1);
    scene.runFrames(10);
    EXPECT_EQ(scene.recorder.count("ended"), 1) << "idle stays quiet";
}

TEST(ScrollMotion, OverscrollStopsAtThirdAndSpringsBack)
{
    ScrollScene scene(frameLayout({}, "view_grown"));
    ASSERT_NE(scene.scroll, nullptr);
    ASSERT_TRUE(scene.scroll->isVertical());
    ASSERT_FALSE(scene.scroll->isHorizontal());
    scene.press(150, 20);
    // 200 down past the top in strokes of 25: a third of 300 is the limit.
    scene.drag(0, 25, 8);
    EXPECT_FLOAT_EQ(scene.viewY(), 100.0f);
    scene.recorder.clear();

    scene.lift();
    ASSERT_EQ(scene.scroll->getMotionState(), ScrollviewComponentNode::kMotionAutoScroll);
    const MotionTrace trace = runMotionUntilIdle(scene);
    // Each frame closes the sin(t x pi / 2) share of what is left, t being
    // the time before the frame over 0.8 s; the last lands on the edge.
    float y = 100.0f;
    for (std::size_t i = 0; i + 1 < trace.y.size(); ++i) {
        const float t = static_cast<float>(i) / 60.0f / 0.8f;
        y -= y * std::sin(t * kMotionPi / 2.0f);
        EXPECT_NEAR(trace.y[i], y, 1e-3f) << "frame " << i;
    }
    EXPECT_EQ(trace.y.back(), 0.0f);
    EXPECT_LE(static_cast<float>(trace.y.size()) / 60.0f, 0.8f + 1.0f / 60.0f);
    EXPECT_EQ(scene.recorder.count("ended"), 0) << "a spring-back is no end of scrolling";
    EXPECT_FALSE(scene.scroll->isAutoScrolling());

    // Without recoil the drag stops at the edge and nothing springs back.
    ScrollScene fixed(frameLayout("<IsDisableRecoil>true</IsDisableRecoil>", "view_grown"));
    ASSERT_NE(fixed.scroll, nullptr);
    fixed.scroll->setScrollPosition(0.0f, -50.0f);
    fixed.press(150, 20);
    fixed.drag(0, 25, 8);
    EXPECT_FLOAT_EQ(fixed.viewY(), 0.0f);
    fixed.lift();
    EXPECT_NE(fixed.scroll->getMotionState(), ScrollviewComponentNode::kMotionAutoScroll);
    runMotionUntilIdle(fixed);
    EXPECT_FLOAT_EQ(fixed.viewY(), 0.0f);
}

TEST(ScrollMotion, NoAllocationPerFrame)
{
    ScrollScene scene;
    ASSERT_NE(scene.scroll, nullptr);
    // The recorders write strings; the bars stay as listeners.
    scene.scroll->removeBehavior(&scene.recorder);
    scene.monitor->moves.reserve(4096);
    int frames = 0;
    bool springBack = false;
    while (frames < 200) {
        // Alternately a flick's inertia and a spring-back from above the top.
        scene.scroll->scrollToTop();
        if (springBack) {
            scene.press(150, 20);
            scene.drag(0, 25, 8);
            scene.lift();
        } else {
            flickUpFromBottom(scene);
        }
        ASSERT_NE(scene.scroll->getMotionState(), ScrollviewComponentNode::kMotionIdle);
        PeakAllocationProbe probe;
        ASSERT_TRUE(probe.isAtPeak());
        while (scene.scroll->getMotionState() != ScrollviewComponentNode::kMotionIdle) {
            scene.frame();
            ++frames;
        }
        EXPECT_EQ(probe.peakGrowth(), 0) << (springBack ? "spring-back" : "inertia") << " after " << frames;
        springBack = !springBack;
    }
    EXPECT_FALSE(scene.monitor->moves.empty());
}

TEST(ScrollMotion, DragStartsByDistanceOrWhileFast)
{
    struct Case {
        const char* name;
        std::vector<std::array<int, 2>> strokes;
        float expectedY;
        std::int16_t state;
    };
    // Strokes are per update; the view follows each stroke a drag takes in
    // the next frame's motion step (one frame after the last stroke here).
    const Case cases[] = {
        // 3 x 10 = 30 is not beyond 30 and 10 is slow: a tap.
        {"at the distance", {{0, -10}, {0, -10}, {0, -10}}, 0.0f, ScrollviewComponentNode::kMotionIdle},
        // The fourth stroke passes 30 and drags from then on, slow or not.
        {"past the distance",
         {{0, -10}, {0, -10}, {0, -10}, {0, -5}, {0, -2}},
         -7.0f,
         ScrollviewComponentNode::kMotionDrag},
        // 17 a stroke is fast: it drags at once, and falls back to idle
        // when the finger slows before passing the distance.
        {"fast then slow", {{0, -17}, {0, -5}}, -17.0f, ScrollviewComponentNode::kMotionIdle},
        // Sideways motion does not count toward the distance of a view that
        // only scrolls vertically; 10 a stroke is slow.
        {"off axis", {{10, 0}, {10, 0}, {10, 0}, {10, 0}}, 0.0f, ScrollviewComponentNode::kMotionIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollScene scene(frameLayout({}, "view_grown"));
        ASSERT_NE(scene.scroll, nullptr);
        scene.press();
        for (const auto& stroke : c.strokes) {
            scene.moveBy(stroke[0], stroke[1]);
        }
        scene.frame();
        EXPECT_FLOAT_EQ(scene.viewY(), c.expectedY);
        EXPECT_EQ(scene.scroll->getMotionState(), c.state);
    }
}

TEST(ScrollMotion, AxisFilterKeepsTheMainAxisUnder30AndOver60Degrees)
{
    struct Case {
        int dx;
        int dy;
        bool movesX;
        bool movesY;
    };
    // Angles from the vertical: about 18, 45 and 72 degrees.
    const Case cases[] = {{-13, -40, false, true}, {-40, -40, true, true}, {-40, -13, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        ScrollScene scene;
        ASSERT_NE(scene.scroll, nullptr);
        scene.press();
        scene.moveBy(c.dx, c.dy);
        // The stroke moves the view in the next frame.
        EXPECT_EQ(scene.viewX(), 0.0f);
        EXPECT_EQ(scene.viewY(), 0.0f);
        scene.frame();
        EXPECT_EQ(scene.viewX() != 0.0f, c.movesX);
        EXPECT_EQ(scene.viewY() != 0.0f, c.movesY);
        if (c.movesX) {
            EXPECT_NEAR(scene.viewX(), static_cast<float>(c.dx), 1e-3f);
        }
        if (c.movesY) {
            EXPECT_NEAR(scene.viewY(), static_cast<float>(c.dy), 1e-3f);
        }
    }
}

TEST(ScrollMotion, StrokesAreTakenIntoTheFramesSpace)
{
    // Drawn twice as large, the frame moves its view by half the stroke.
    ScrollScene scene;
    ASSERT_NE(scene.scroll, nullptr);
    scene.scroll->setScale(2.0f, 2.0f);
    scene.frame();
    scene.press(300, 500);
    scene.moveBy(0, -40);
    scene.frame();
    EXPECT_NEAR(scene.viewY(), -20.0f, 1e-3f);
    EXPECT_EQ(scene.viewX(), 0.0f);
}

TEST(ScrollMotion, ScrollEndedOnlyAfterATapOrWhenInertiaStops)
{
    // A tap: once at the release.
    ScrollScene tap;
    ASSERT_NE(tap.scroll, nullptr);
    tap.press();
    tap.release();
    EXPECT_EQ(tap.recorder.lines, (std::vector<std::string>{"began", "ended"}));

    // A drag released without speed: the inertia stops at once, and only
    // that reports the end.
    ScrollScene slow;
    ASSERT_NE(slow.scroll, nullptr);
    slow.press();
    slow.drag(0, -40, 1);
    slow.drag(0, 0, 5);
    slow.lift();
    EXPECT_EQ(slow.recorder.count("ended"), 0);
    slow.frame();
    EXPECT_EQ(slow.recorder.count("ended"), 1);

    // A view no larger than its frame: nothing drags, the release ends it.
    std::string small = frameLayout({}, "view_grown");
    small.replace(small.find("<W>300</W><H>2000</H>"), 21, "<W>300</W><H>300</H>");
    ScrollScene fixedView(small);
    ASSERT_NE(fixedView.scroll, nullptr);
    ASSERT_FALSE(fixedView.scroll->isVertical());
    fixedView.press(150, 250);
    fixedView.drag(0, -60, 3);
    fixedView.release();
    EXPECT_FLOAT_EQ(fixedView.viewY(), 0.0f);
    EXPECT_EQ(fixedView.recorder.count("ended"), 1);
    EXPECT_EQ(fixedView.scroll->getMotionState(), ScrollviewComponentNode::kMotionIdle);
}

TEST(ScrollMotion, CloseStartStopsEveryMotion)
{
    // Inertia.
    ScrollScene flung;
    ASSERT_NE(flung.scroll, nullptr);
    flickUpFromBottom(flung);
    flung.frame();
    flung.recorder.clear();
    flung.scroll->broadcastCloseStart();
    EXPECT_EQ(flung.scroll->getMotionState(), ScrollviewComponentNode::kMotionIdle);
    EXPECT_EQ(flung.scroll->getFlickSpeed(), 0.0f);
    EXPECT_EQ(flung.recorder.count("ended"), 1);
    const float stoppedAt = flung.viewY();
    flung.runFrames(5);
    EXPECT_EQ(flung.viewY(), stoppedAt);

    // A spring-back.
    ScrollScene springing(frameLayout({}, "view_grown"));
    ASSERT_NE(springing.scroll, nullptr);
    springing.press();
    springing.drag(0, 25, 4);
    springing.lift();
    springing.frame();
    springing.frame();
    ASSERT_TRUE(springing.scroll->isAutoScrolling());
    springing.scroll->broadcastCloseStart();
    EXPECT_FALSE(springing.scroll->isAutoScrolling());
    EXPECT_EQ(springing.scroll->getMotionState(), ScrollviewComponentNode::kMotionIdle);

    // A drag in progress ends and lets the hit area go.
    ScrollScene dragging;
    ASSERT_NE(dragging.scroll, nullptr);
    dragging.press();
    dragging.drag(0, -40, 2);
    ASSERT_TRUE(dragging.scroll->isDragCaptured());
    dragging.scroll->broadcastCloseStart();
    EXPECT_FALSE(dragging.scroll->isTouching());
    EXPECT_FALSE(dragging.scroll->isDragCaptured());
    EXPECT_FALSE(dragging.hit().isFocused());
    EXPECT_EQ(dragging.scroll->getMotionState(), ScrollviewComponentNode::kMotionIdle);
}

TEST(ScrollMotion, MultiTouchCancelsOnlyItsOwnAreaWhenAsked)
{
    ScrollScene scene;
    ASSERT_NE(scene.scroll, nullptr);
    tvn::gui::CollisionNode stranger;
    stranger.setSize(10.0f, 10.0f);
    dravel::test::touchPress(stranger, 5, 5);
    scene.press();

    // Off by default; a stranger's area is never cancelled.
    scene.scroll->cancelTouchOnMultiTouch(&scene.hit());
    EXPECT_TRUE(scene.hit().isPressed());
    scene.scroll->setCancelOnMultiTouch(true);
    scene.scroll->cancelTouchOnMultiTouch(&stranger);
    EXPECT_TRUE(stranger.isPressed());
    scene.scroll->cancelTouchOnMultiTouch(&scene.hit());
    EXPECT_FALSE(scene.hit().isPressed());
    EXPECT_FALSE(scene.scroll->isTouching());

    // cancelIfCaptured asks for a drag that holds the area.
    scene.press();
    scene.scroll->cancelIfCaptured(&scene.hit());
    EXPECT_TRUE(scene.hit().isPressed()) << "no drag yet";
    scene.drag(0, -40, 1);
    scene.scroll->cancelIfCaptured(&stranger);
    EXPECT_TRUE(stranger.isPressed());
    scene.scroll->cancelIfCaptured(&scene.hit());
    EXPECT_FALSE(scene.hit().isPressed());
    EXPECT_FALSE(scene.scroll->isDragCaptured());
}

} // namespace
} // namespace dravel::test::scroll

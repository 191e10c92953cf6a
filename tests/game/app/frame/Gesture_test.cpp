// The touch gesture tracker: taps by time and place, flings on the last
// move, travel directions beyond 10 px and the four-way classification.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/app/frame/story/Gesture.h"

namespace gesture_test {
namespace {

using mirel::app::frame::story::Gesture;

// The facts of one release, as text: "tap X,Y", "right", "up", "down" or
// "none".
std::string releaseFacts(const Gesture& gesture)
{
    std::string facts;
    if (gesture.tap) {
        facts += "tap " + std::to_string(gesture.tapX) + "," + std::to_string(gesture.tapY);
    }
    for (const auto& [flag, name] : {std::pair{gesture.flungRight, "right"}, std::pair{gesture.flungUp, "up"},
                                     std::pair{gesture.flungDown, "down"}}) {
        if (flag) {
            facts += facts.empty() ? name : std::string(" ") + name;
        }
    }
    return facts.empty() ? "none" : facts;
}

std::string directions(const Gesture& gesture)
{
    std::string seen;
    for (const auto& [flag, name] : {std::pair{gesture.movedLeft, "L"}, std::pair{gesture.movedUp, "U"},
                                     std::pair{gesture.movedRight, "R"}, std::pair{gesture.movedDown, "D"}}) {
        if (flag) {
            seen += name;
        }
    }
    return seen;
}

void press(Gesture& gesture, std::int32_t x, std::int32_t y)
{
    gesture.touchTime = 0.0f;
    gesture.startX = x;
    gesture.startY = y;
}

TEST(Gesture, TapTimeAndFling)
{
    struct Case {
        const char* what;
        float heldFor;
        std::vector<std::pair<std::int32_t, std::int32_t>> moves;
        const char* facts;
    };
    const Case cases[] = {
        {"still, 0.4 s", 0.4f, {}, "tap 100,200"},
        {"still, 0.41 s", 0.41f, {}, "none"},
        {"8 px, at the mean", 0.2f, {{104, 200}, {108, 200}}, "tap 104,200"},
        {"odd sums truncate", 0.2f, {{103, 205}}, "tap 101,202"},
        {"last move dx 25", 0.2f, {{100, 200}, {125, 200}}, "right"},
        {"last move dx -25: no fling", 0.2f, {{110, 200}, {85, 200}}, "tap 92,200"},
        {"dx -25 with dy 30: no fling either", 0.2f, {{110, 200}, {85, 230}}, "tap 92,215"},
        {"last move dy 25", 0.2f, {{100, 200}, {100, 225}}, "down"},
        {"last move dy -25 with dx 20", 0.2f, {{100, 200}, {120, 175}}, "up"},
        {"dx 21 wins over dy", 0.2f, {{100, 200}, {121, 230}}, "right"},
        {"slow fling is still a fling", 2.0f, {{100, 200}, {130, 200}}, "right"},
        {"first move alone has no delta", 0.2f, {{140, 200}}, "tap 120,200"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Gesture gesture;
        press(gesture, 100, 200);
        for (const auto& [x, y] : each.moves) {
            gesture.onTouchMove(x, y);
        }
        gesture.touchTime = each.heldFor;
        gesture.onTouchEnd();
        EXPECT_EQ(releaseFacts(gesture), each.facts);
        // The press is gone in every case.
        EXPECT_FALSE(gesture.touchActive());
        EXPECT_EQ(
            std::vector<std::int32_t>({gesture.startY, gesture.lastX, gesture.lastY, gesture.moveX, gesture.moveY}),
            std::vector<std::int32_t>(5, -1));
        EXPECT_EQ(gesture.touchTime, 0.0f);
    }

    // A release without a press sets nothing but still resets.
    Gesture idle;
    idle.onTouchMove(30, 40);
    idle.onTouchMove(60, 40);
    idle.onTouchEnd();
    EXPECT_EQ(releaseFacts(idle), "none");
    EXPECT_EQ(idle.lastX, -1);

    // Tracking off: neither the move nor the release does anything.
    Gesture off;
    off.enabled = false;
    press(off, 10, 10);
    off.onTouchMove(40, 10);
    off.onTouchEnd();
    EXPECT_EQ(releaseFacts(off), "none");
    EXPECT_EQ(directions(off), "");
    EXPECT_EQ(off.startX, 10);

    // The owner's clear, after a tap and a fling with its direction (a fling
    // not yet cleared would have kept the tap from being seen).
    Gesture cleared;
    press(cleared, 5, 6);
    cleared.onTouchEnd();
    press(cleared, 0, 0);
    cleared.onTouchMove(0, 0);
    cleared.onTouchMove(50, 0);
    cleared.onTouchEnd();
    ASSERT_EQ(releaseFacts(cleared), "tap 5,6 right");
    ASSERT_EQ(directions(cleared), "R");
    cleared.clearFlags();
    EXPECT_EQ(releaseFacts(cleared), "none");
    EXPECT_EQ(directions(cleared), "");
    EXPECT_EQ(std::pair(cleared.tapX, cleared.tapY), std::pair(-1, -1));
}

TEST(Gesture, DirectionOnCrossingTenPixels)
{
    // Steps of 5 px from (200, 200): 5 and exactly 10 px count for nothing,
    // 15 px sets the direction.
    const std::pair<std::pair<std::int32_t, std::int32_t>, const char*> drags[] = {
        {{-5, 0}, "L"}, {{5, 0}, "R"}, {{0, -5}, "U"}, {{0, 5}, "D"}};
    for (const auto& [step, expected] : drags) {
        SCOPED_TRACE(expected);
        Gesture gesture;
        press(gesture, 200, 200);
        gesture.onTouchMove(200 + step.first, 200 + step.second);
        gesture.onTouchMove(200 + 2 * step.first, 200 + 2 * step.second);
        EXPECT_EQ(directions(gesture), "");
        gesture.onTouchMove(200 + 3 * step.first, 200 + 3 * step.second);
        EXPECT_EQ(directions(gesture), expected);
    }

    // Flags gather over a touch: left, then back across to the right.
    Gesture zigzag;
    press(zigzag, 200, 200);
    zigzag.onTouchMove(185, 200);
    zigzag.onTouchMove(215, 200);
    EXPECT_EQ(directions(zigzag), "LR");
    // A 45-degree diagonal counts for the first direction tried.
    Gesture diagonal;
    press(diagonal, 200, 200);
    diagonal.onTouchMove(192, 192);
    EXPECT_EQ(directions(diagonal), "L");

    struct Vector {
        float x;
        float y;
        std::int32_t index;
    };
    const Vector vectors[] = {
        {1, 0, 0},  {0, 1, 1},  {-1, 0, 2}, {0, -1, 3}, {1, 1, 0}, {-1, 1, 1},   {-1, -1, 2},
        {1, -1, 0}, {3, -4, 3}, {-4, 3, 2}, {2, 7, 1},  {0, 0, 0}, {0.1f, 9, 1}, {-9, -0.1f, 2},
    };
    for (const Vector& vector : vectors) {
        // The vector is to - from: the same answer from any start.
        EXPECT_EQ(Gesture::classifyDirection(10, 20, 10 + vector.x, 20 + vector.y), vector.index)
            << vector.x << "," << vector.y;
    }
}

} // namespace
} // namespace gesture_test

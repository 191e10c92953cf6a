#pragma once
// One touch (or mouse drag) over the story screen turned into a few facts per
// frame: a tap and where it was, the directions the finger travelled once it
// left a 10-pixel radius, and a quick last movement (a fling) just before the
// release. The story and shrine frames each embed one: their touch handlers
// set the press and feed the moves and the release, their update reads the
// flags and clears them. Coordinates are window pixels, y growing downwards.
#include <cstdint>

namespace mirel::app::frame::story {

class Gesture {
public:
    // The move and release do nothing while tracking is off.
    bool enabled = true;
    // Seconds since the press: the owner sets 0 and the press point at the
    // press and adds dt every frame while a press is recorded.
    float touchTime = 0.0f;
    std::int32_t startX = -1;
    std::int32_t startY = -1;
    // The previous move's point (-1 before the first) and the difference
    // between the last two points.
    std::int32_t lastX = -1;
    std::int32_t lastY = -1;
    std::int32_t moveX = -1;
    std::int32_t moveY = -1;

    bool tap = false;
    std::int32_t tapX = -1;
    std::int32_t tapY = -1;
    bool flungRight = false;
    bool flungUp = false;
    bool flungDown = false;
    // Once set, they stay set until the owner clears them.
    bool movedLeft = false;
    bool movedRight = false;
    bool movedUp = false;
    bool movedDown = false;

    bool touchActive() const { return startX >= 0; }

    // Records the move; beyond 10 px from the press point it sets the
    // direction of travel.
    void onTouchMove(std::int32_t x, std::int32_t y);
    // Sets a fling or a tap for an active press; the press is cleared in
    // every case.
    void onTouchEnd();
    // Forgets the press: no press point, no last point or move, time 0.
    void cancel();
    // The owner's per-frame clear: the tap (with its point) and the fling
    // and direction flags.
    void clearFlags();

    // The first of right, down, left, up (the (1, 0), (0, 1), (-1, 0),
    // (0, -1) of the screen) within 45 degrees of to - from: 0 to 3, and 0
    // when none is (a zero vector).
    static std::int32_t classifyDirection(float fromX, float fromY, float toX, float toY);
};

} // namespace mirel::app::frame::story

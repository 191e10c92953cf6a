#include "game/app/frame/story/Gesture.h"

#include <array>
#include <cmath>
#include <numbers>

namespace mirel::app::frame::story {
namespace {

// A move counts once the point is more than 10 px from the press point.
constexpr std::int32_t kMoveRadiusSquared = 10 * 10;
// A last move longer than this before the release is a fling.
constexpr std::int32_t kFlingDistance = 20;
// A release within this time after the press, without a fling, is a tap.
constexpr float kTapTime = 0.4f;
constexpr float kDirectionTolerance = 1.1920929e-7f;

struct Direction {
    float x;
    float y;
};

struct DirectionTable {
    std::array<Direction, 4> units;
    // A vector is within 45 degrees of a unit direction at this dot product.
    float minimumDot;
};

// Built once, on first use; the static's initialisation is thread-safe.
const DirectionTable& directionTable()
{
    static const DirectionTable table{{{{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}}},
                                      std::cos(std::numbers::pi_v<float> / 4.0f) - kDirectionTolerance};
    return table;
}

} // namespace

void Gesture::onTouchMove(std::int32_t x, std::int32_t y)
{
    if (!enabled) {
        return;
    }
    if (lastX >= 0) {
        moveX = x - lastX;
        moveY = y - lastY;
    } else {
        moveX = 0;
        moveY = 0;
    }
    lastX = x;
    lastY = y;
    // In 64 bits: coordinates far off the window must not overflow.
    const std::int64_t dx = static_cast<std::int64_t>(startX) - x;
    const std::int64_t dy = static_cast<std::int64_t>(startY) - y;
    if (dx * dx + dy * dy <= kMoveRadiusSquared) {
        return;
    }
    // The vector back to the press point: (1, 0) means the finger went left.
    switch (classifyDirection(static_cast<float>(x), static_cast<float>(y), static_cast<float>(startX),
                              static_cast<float>(startY))) {
    case 0:
        movedLeft = true;
        break;
    case 1:
        movedUp = true;
        break;
    case 2:
        movedRight = true;
        break;
    default:
        movedDown = true;
        break;
    }
}

void Gesture::onTouchEnd()
{
    if (!enabled) {
        return;
    }
    if (touchActive()) {
        // Only a last move that does not go left can be a fling.
        if (moveX >= 0) {
            if (moveX > kFlingDistance) {
                flungRight = true;
            } else if (moveY > kFlingDistance) {
                flungDown = true;
            } else if (moveY < -kFlingDistance) {
                flungUp = true;
            }
        }
        if (!flungRight && !flungDown && !flungUp && touchTime <= kTapTime) {
            tap = true;
            tapX = startX;
            tapY = startY;
            if (lastX >= 0) {
                tapX = (startX + lastX) / 2;
                tapY = (startY + lastY) / 2;
            }
        }
    }
    cancel();
}

void Gesture::cancel()
{
    startX = -1;
    startY = -1;
    lastX = -1;
    lastY = -1;
    moveX = -1;
    moveY = -1;
    touchTime = 0.0f;
}

void Gesture::clearFlags()
{
    tap = false;
    tapX = -1;
    tapY = -1;
    flungRight = false;
    flungUp = false;
    flungDown = false;
    movedLeft = false;
    movedRight = false;
    movedUp = false;
    movedDown = false;
}

std::int32_t Gesture::classifyDirection(float fromX, float fromY, float toX, float toY)
{
    const float dx = toX - fromX;
    const float dy = toY - fromY;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f) {
        return 0;
    }
    const DirectionTable& table = directionTable();
    for (std::size_t index = 0; index < table.units.size(); ++index) {
        if ((dx * table.units[index].x + dy * table.units[index].y) / length >= table.minimumDot) {
            return static_cast<std::int32_t>(index);
        }
    }
    return 0;
}

} // namespace mirel::app::frame::story

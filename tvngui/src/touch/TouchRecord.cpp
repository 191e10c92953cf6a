/*
 * Turns the samples of one touch into speed, directions, distances and a move angle.
 * updateMotion() compares the current position with the history, whose entry 0 is the newest
 * sample, and getFlickDirection() later reads the speed it stored. shiftHistory() has to run
 * before a new position is written into x and y. If it ran after the write, entry 0 would equal
 * the current position and the next update would measure no movement.
 */
#include "tvn/gui/TouchRecord.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tvn::gui {

namespace {

// A flick is at least this fast, in pixels per second at scale 1.
constexpr float kFlickSpeed = 1000.0f;

float lengthOf(std::int64_t dx, std::int64_t dy)
{
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

} // namespace

// The speed comes from the last updateMotion(), but the direction from the whole way since the
// start point. The longer axis wins and a tie counts as vertical: (-30, 10) gives left, (20, 20)
// gives down.
std::int32_t TouchRecord::getFlickDirection(float scale) const
{
    if (time > kFlickTimeLimit || speed < kFlickSpeed * scale) {
        return kFlickNone;
    }
    const std::int64_t dx = static_cast<std::int64_t>(x) - startX;
    const std::int64_t dy = static_cast<std::int64_t>(y) - startY;
    if (dx * dx > dy * dy) {
        return dx <= 0 ? kFlickLeft : kFlickRight;
    }
    return dy <= 0 ? kFlickUp : kFlickDown;
}

// Degrees clockwise from straight up, 0 to 360. A move of (-10, -10) gives -135 + 90 = -45, which
// wraps to 315. Without movement atan2 yields 0 and the result is 90.
float TouchRecord::getMoveAngle() const
{
    const float dx = static_cast<float>(x - startX);
    const float dy = static_cast<float>(y - startY);
    // Screen y grows downward, so atan2 measures from the right and the
    // quarter turn moves 0 to straight up.
    float angle = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float> + 90.0f;
    if (angle < 0.0f) {
        angle += 360.0f;
    }
    return angle;
}

void TouchRecord::shiftHistory()
{
    // Source and target overlap, so the copy runs from the back. The oldest entry drops out and
    // entry 0 becomes free.
    std::copy_backward(timeHistory.begin(), timeHistory.end() - 1, timeHistory.end());
    std::copy_backward(xHistory.begin(), xHistory.end() - 1, xHistory.end());
    std::copy_backward(yHistory.begin(), yHistory.end() - 1, yHistory.end());
    timeHistory[0] = time;
    xHistory[0] = x;
    yHistory[0] = y;
}

void TouchRecord::updateMotion(float dt)
{
    const std::int32_t f = frameCount;
    lastStep = dt;
    time += dt;
    // The speed window spans up to the last three updates.
    const std::int32_t k = std::min(f - 1, 2);
    // With frameCount 0 there is nothing to measure against and the speed is 0. Count 1 uses entry
    // 0, count 2 entry 1, and from 3 on entry 2. 24 pixels over 0.05 seconds give 480.
    if (k >= 0) {
        const auto entry = static_cast<std::size_t>(k);
        const std::int64_t dx = static_cast<std::int64_t>(x) - xHistory[entry];
        const std::int64_t dy = static_cast<std::int64_t>(y) - yHistory[entry];
        const float d = lengthOf(dx, dy);
        windowDistance = d;
        speed = d / (time - timeHistory[entry]);
        if (d > FLT_MIN) {
            flickDirX = static_cast<float>(dx) / d;
            flickDirY = static_cast<float>(dy) / d;
        } else {
            flickDirX = flickDirY = 0.0f;
        }
    } else {
        speed = 0.0f;
        flickDirX = flickDirY = 0.0f;
    }
    // This part runs on the first update too, so entry 0 must already hold a position by then.
    const std::int64_t dx = static_cast<std::int64_t>(x) - xHistory[0];
    const std::int64_t dy = static_cast<std::int64_t>(y) - yHistory[0];
    frameDistance = lengthOf(dx, dy);
    pathLength += frameDistance;
    if (frameDistance > FLT_MIN) {
        frameDirX = static_cast<float>(dx) / frameDistance;
        frameDirY = static_cast<float>(dy) / frameDistance;
    } else {
        frameDirX = frameDirY = 0.0f;
    }
    // Absolute values: the sign of the movement survives only in frameDirX and frameDirY.
    frameDx = static_cast<float>(std::llabs(dx));
    frameDy = static_cast<float>(std::llabs(dy));
    frameCount = f + 1;
}

} // namespace tvn::gui

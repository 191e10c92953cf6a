/*
 * Follows one touch from its first point and derives speed, direction and flick from its movement.
 * begin wipes the record and fills the history with the start point; each advance then shifts the
 * history, stores the previous point and recomputes the derived values. getFlickDirection reads
 * the latest speed, so it is meaningful only after an advance.
 */
#include "tvn/gui/TouchRecord.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace tvn::gui {

namespace {

float distanceOf(std::int64_t dx, std::int64_t dy)
{
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

} // namespace

void TouchRecord::begin(std::int32_t atX, std::int32_t atY, std::uint32_t bits, bool isDown)
{
    *this = TouchRecord{};
    deviceBits = bits;
    down = isDown;
    startX = x = atX;
    startY = y = atY;
    history_.fill(Sample{atX, atY, 0.0f});
}

void TouchRecord::advance(std::int32_t toX, std::int32_t toY, float seconds)
{
    // Shifted from the back so that no sample is overwritten before it is copied. Slot 0 then
    // takes the point before this update, which the step values below measure from.
    std::copy_backward(history_.begin(), history_.end() - 1, history_.end());
    history_[0] = Sample{x, y, time};
    x = toX;
    y = toY;
    time += seconds;

    // The speed window reaches back over this update and at most two
    // before it, so one quick stroke counts as much as a steady one.
    const Sample& from = history_[static_cast<std::size_t>(std::min(updateCount, 2))];
    const std::int64_t dx = static_cast<std::int64_t>(x) - from.x;
    const std::int64_t dy = static_cast<std::int64_t>(y) - from.y;
    const float distance = distanceOf(dx, dy);
    const float span = time - from.time;
    // An update with no elapsed time gives speed 0 instead of a division by zero.
    speed = span > 0.0f ? distance / span : 0.0f;
    if (distance > FLT_MIN) {
        flickVector = {static_cast<float>(dx) / distance, static_cast<float>(dy) / distance};
    } else {
        flickVector = {0.0f, 0.0f};
    }
    const std::int64_t stepX = static_cast<std::int64_t>(x) - history_[0].x;
    const std::int64_t stepY = static_cast<std::int64_t>(y) - history_[0].y;
    frameDistance = distanceOf(stepX, stepY);
    frameAxisDistance = {static_cast<float>(std::abs(stepX)), static_cast<float>(std::abs(stepY))};
    if (frameDistance > FLT_MIN) {
        moveDirection = {static_cast<float>(stepX) / frameDistance, static_cast<float>(stepY) / frameDistance};
    } else {
        moveDirection = {0.0f, 0.0f};
    }
    ++updateCount;
}

std::int32_t TouchRecord::getFlickDirection(float threshold) const
{
    if (time > kFlickTimeLimit || speed < threshold) {
        return kFlickNone;
    }
    const std::int64_t dx = static_cast<std::int64_t>(x) - startX;
    const std::int64_t dy = static_cast<std::int64_t>(y) - startY;
    // Speed comes from the recent window but direction from the whole path since the start. An
    // offset of 30 and -40 compares 900 with 1600 and is a flick up; equal offsets also go to the
    // vertical side.
    if (dx * dx > dy * dy) {
        return dx > 0 ? kFlickRight : kFlickLeft;
    }
    return dy > 0 ? kFlickDown : kFlickUp;
}

} // namespace tvn::gui

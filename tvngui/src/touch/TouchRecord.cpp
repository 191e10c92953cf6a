#include "tvn/gui/TouchRecord.h"

#include <cmath>
#include <numbers>

namespace tvn::gui {

namespace {

// A flick is at least this fast, in pixels per second at scale 1.
constexpr float kFlickSpeed = 1000.0f;

} // namespace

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

} // namespace tvn::gui

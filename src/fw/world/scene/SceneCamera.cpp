#include "dravel/fw/world/scene/SceneCamera.h"

#include <cmath>

namespace dravel::fw::world::scene {
namespace {

// A drag of one pixel turns the orbit by 0.6 degrees and pans by 0.04 units.
constexpr float kOrbitRadiansPerPixel = 0.6f * 3.14159265f / 180.0f;
constexpr float kPanPerPixel = 0.04f;
// Orbiting stops short of looking straight down or up at the target.
constexpr float kMaxVertical = 0.99f;

float dot(const Vector4& a, const Vector4& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector4 cross(const Vector4& a, const Vector4& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0.0f};
}

Vector4 scaled(const Vector4& v, float s)
{
    return {v[0] * s, v[1] * s, v[2] * s, 0.0f};
}
Vector4 plus(const Vector4& a, const Vector4& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2], 0.0f};
}
Vector4 minus(const Vector4& a, const Vector4& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2], 0.0f};
}

Vector4 normalized(const Vector4& v)
{
    const float length = std::sqrt(dot(v, v));
    return length > 0.0f ? scaled(v, 1.0f / length) : Vector4{};
}

// v turned by `angle` radians about the unit `axis` (right-handed).
Vector4 rotated(const Vector4& v, const Vector4& axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return plus(plus(scaled(v, c), scaled(cross(axis, v), s)), scaled(axis, dot(axis, v) * (1.0f - c)));
}

Vector4 asPoint(Vector4 v)
{
    v[3] = 1.0f;
    return v;
}

} // namespace

Vector4 SceneCamera::direction() const
{
    return normalized(minus(target_, eye_));
}

void SceneCamera::refresh()
{
    forward_ = direction();
    right_ = normalized(cross(forward_, up_));
    upColumn_ = cross(right_, forward_);
    position_ = asPoint(eye_);
}

void SceneDebugCamera::setDragOrigin(int fingers, float x, float y)
{
    if (fingers == 1 || fingers == 2) {
        origins_[fingers - 1] = {x, y};
    }
}

void SceneDebugCamera::drag(const int* xs, const int* ys, int count)
{
    if (count == 1) {
        orbit(static_cast<float>(xs[0]), static_cast<float>(ys[0]));
    } else if (count == 2) {
        pan((static_cast<float>(xs[0]) + static_cast<float>(xs[1])) * 0.5f,
            (static_cast<float>(ys[0]) + static_cast<float>(ys[1])) * 0.5f);
    }
}

void SceneDebugCamera::orbit(float x, float y)
{
    DragOrigin& last = origins_[0];
    const Vector4 offset = minus(eye_, target_);
    const float distance = std::sqrt(dot(offset, offset));
    const float yaw = kOrbitRadiansPerPixel * (x - last.x);
    const float pitch = kOrbitRadiansPerPixel * (y - last.y);
    last = {x, y};
    if (distance <= 0.0f) {
        return;
    }
    // Only the larger of the two turns is applied, so a drag moves along
    // one axis at a time.
    const bool turnYaw = std::fabs(yaw) >= std::fabs(pitch);
    const Vector4 turned = normalized(
        rotated(scaled(offset, 1.0f / distance), turnYaw ? upColumn() : rightColumn(), turnYaw ? yaw : pitch));
    if (std::fabs(turned[1]) >= kMaxVertical) {
        return;
    }
    eye_ = asPoint(plus(target_, scaled(turned, distance)));
    const Vector4 worldUp{0.0f, 1.0f, 0.0f, 0.0f};
    const Vector4 view = direction();
    up_ = normalized(minus(worldUp, scaled(view, dot(worldUp, view))));
    refresh();
}

void SceneDebugCamera::pan(float midX, float midY)
{
    DragOrigin& last = origins_[1];
    const Vector4 shift =
        plus(scaled(rightColumn(), (midX - last.x) * kPanPerPixel), scaled(upColumn(), (midY - last.y) * kPanPerPixel));
    last = {midX, midY};
    eye_ = asPoint(plus(eye_, shift));
    target_ = asPoint(plus(target_, shift));
    refresh();
}

} // namespace dravel::fw::world::scene

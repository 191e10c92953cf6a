#include "dravel/fw/world/scene/SceneDebugCamera.h"

#include <cmath>

#include "fw/world/scene/SceneVectors.h"

namespace dravel::fw::world::scene {
namespace {

// A drag of one pixel turns the orbit by 0.6 degrees and pans by 0.04 units.
constexpr float kOrbitRadiansPerPixel = 0.6f * 3.14159265f / 180.0f;
constexpr float kPanPerPixel = 0.04f;
// Orbiting stops short of looking straight down or up at the target.
constexpr float kMaxVertical = 0.99f;

// v turned by `angle` radians about the unit `axis` (right-handed).
Vector4 rotated(const Vector4& v, const Vector4& axis, float angle)
{
    using namespace vectors;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return plus(plus(scaled(v, c), scaled(cross(axis, v), s)), scaled(axis, dot(axis, v) * (1.0f - c)));
}

} // namespace

using namespace vectors;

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
    const Vector4 offset = minus(eye(), target());
    const float distance = length(offset);
    const float yaw = kOrbitRadiansPerPixel * (x - last.x);
    const float pitch = kOrbitRadiansPerPixel * (y - last.y);
    last = {x, y};
    if (distance <= 0.0f) {
        return;
    }
    // Only the larger of the two turns is applied, so a drag moves along
    // one axis at a time.
    const bool turnYaw = std::fabs(yaw) >= std::fabs(pitch);
    const Vector4 axis = column(getTransform(), turnYaw ? 1 : 0);
    const Vector4 turned = normalized(rotated(scaled(offset, 1.0f / distance), axis, turnYaw ? yaw : pitch));
    if (std::fabs(turned[1]) >= kMaxVertical) {
        return;
    }
    eyeRef() = asPoint(plus(target(), scaled(turned, distance)));
    const Vector4 worldUp{0.0f, 1.0f, 0.0f, 0.0f};
    const Vector4 view = direction();
    upRef() = normalized(minus(worldUp, scaled(view, dot(worldUp, view))));
    rebuild();
}

void SceneDebugCamera::pan(float midX, float midY)
{
    DragOrigin& last = origins_[1];
    const orlet::dw::Matrix44 transform = getTransform();
    const Vector4 shift = plus(scaled(column(transform, 0), (midX - last.x) * kPanPerPixel),
                               scaled(column(transform, 1), (midY - last.y) * kPanPerPixel));
    last = {midX, midY};
    eyeRef() = asPoint(plus(eye(), shift));
    targetRef() = asPoint(plus(target(), shift));
    rebuild();
}

} // namespace dravel::fw::world::scene

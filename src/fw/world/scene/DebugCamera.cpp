/*
 * Turns touch drags into movement of the debug camera: one finger orbits the eye around the
 * target, two fingers shift eye and target together. Each move is measured from the drag origin
 * that the camera stores for that finger count, and the origin then advances to the new point.
 * Both paths finish with rebuild, because the next drag takes its axes from the camera's
 * transform.
 */
#include "dravel/fw/debug/DebugCamera.h"

#include <cmath>

#include "dravel/fw/world/scene/SceneDebugCamera.h"
#include "fw/world/scene/SceneVectors.h"

namespace dravel::fw::debug {
namespace {

using world::scene::SceneDebugCamera;
using world::scene::Vector4;
using namespace world::scene::vectors;

constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

// v turned by `angle` radians about the unit `axis` (right-handed): the
// rotation matrix of an axis and an angle applied to v.
Vector4 rotated(const Vector4& v, const Vector4& axis, float angle)
{
    // For example, (0, 0, 1) turned 90 degrees about (0, 1, 0) has c = 0 and s = 1, leaving the
    // cross product (1, 0, 0).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return plus(plus(scaled(v, c), scaled(cross(axis, v), s)), scaled(axis, dot(axis, v) * (1.0f - c)));
}

void orbit(SceneDebugCamera& camera, float x, float y)
{
    const SceneDebugCamera::DragOrigin last = camera.dragOrigin(1);
    // Stored before the early returns, so a refused move is not added to the next one.
    camera.setDragOrigin(1, x, y);
    const Vector4 offset = minus(camera.eye(), camera.target());
    const float distance = length(offset);
    // An eye on its target has no direction to turn.
    if (distance <= 0.0f) {
        return;
    }
    const float yaw = DebugCamera::kOrbitDegreesPerPixel * kRadiansPerDegree * (x - last.x);
    const float pitch = DebugCamera::kOrbitDegreesPerPixel * kRadiansPerDegree * (y - last.y);
    // Only the larger turn is applied, so a drag moves along one axis.
    const bool turnYaw = std::fabs(yaw) >= std::fabs(pitch);
    // Yaw turns about the camera's own up column and pitch about its right column.
    const Vector4 axis = column(camera.getTransform(), turnYaw ? 1 : 0);
    // The turn is done on a unit vector and scaled back by distance below, so rounding does not
    // change the orbit's radius over many moves.
    const Vector4 turned = normalized(rotated(scaled(offset, 1.0f / distance), axis, turnYaw ? yaw : pitch));
    // For a unit vector, y is the sine of its elevation. Turns that come too near the vertical are
    // dropped, because world up would then run almost along the view and leave nothing to build
    // the up vector from.
    if (std::fabs(turned[1]) >= DebugCamera::kMaxVertical) {
        return;
    }
    camera.eyeRef() = asPoint(plus(camera.target(), scaled(turned, distance)));
    const Vector4 worldUp{0.0f, 1.0f, 0.0f, 0.0f};
    const Vector4 view = camera.direction();
    // Takes world up without its part along the view, using the eye just set. A view of (0, -0.6,
    // 0.8) has a dot of -0.6, leaving (0, 0.64, 0.48), which normalizes to (0, 0.8, 0.6).
    camera.upRef() = normalized(minus(worldUp, scaled(view, dot(worldUp, view))));
    camera.rebuild();
}

void pan(SceneDebugCamera& camera, float midX, float midY)
{
    const SceneDebugCamera::DragOrigin last = camera.dragOrigin(2);
    camera.setDragOrigin(2, midX, midY);
    const orlet::dw::Matrix44 transform = camera.getTransform();
    // The finger movement is mapped onto the camera's right and up columns, so panning follows the
    // screen and not the world axes.
    const Vector4 shift = plus(scaled(column(transform, 0), (midX - last.x) * DebugCamera::kPanPerPixel),
                               scaled(column(transform, 1), (midY - last.y) * DebugCamera::kPanPerPixel));
    camera.eyeRef() = asPoint(plus(camera.eye(), shift));
    // The target gets the same shift as the eye, so view direction, distance and up vector stay as
    // they were.
    camera.targetRef() = asPoint(plus(camera.target(), shift));
    camera.rebuild();
}

} // namespace

// Two fingers count as their midpoint, so x values 100 and 200 give 150. Other counts change
// nothing. The first move of a drag is measured from whatever origin is stored, so the origin has
// to be set when the touch begins.
void DebugCamera::onTouchMove(SceneDebugCamera& camera, const int* xs, const int* ys, int count)
{
    if (count == 1) {
        orbit(camera, static_cast<float>(xs[0]), static_cast<float>(ys[0]));
    } else if (count == 2) {
        pan(camera, (static_cast<float>(xs[0]) + static_cast<float>(xs[1])) * 0.5f,
            (static_cast<float>(ys[0]) + static_cast<float>(ys[1])) * 0.5f);
    }
}

} // namespace dravel::fw::debug

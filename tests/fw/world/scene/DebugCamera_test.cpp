// The debug camera's touch control: orbiting keeps the distance and stops
// short of the vertical, panning keeps the view direction.
#include "dravel/fw/debug/DebugCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dravel/fw/world/World.h"
#include "dravel/fw/world/scene/SceneDebugCamera.h"

namespace dravel::test {
namespace {

using fw::world::scene::SceneDebugCamera;
using fw::world::scene::Vector4;

float distance(const Vector4& a, const Vector4& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

class DebugCamera : public ::testing::Test {
protected:
    DebugCamera()
        : camera_(
              static_cast<SceneDebugCamera&>(*world_.factory().create(2, orlet::OlQID("debugcam"), {}, {}, nullptr, 0)))
    {
        camera_.rebuild();
    }

    void move(int x, int y)
    {
        const int xs[] = {x};
        const int ys[] = {y};
        fw::debug::DebugCamera::onTouchMove(camera_, xs, ys, 1);
    }

    fw::world::World world_{nullptr};
    SceneDebugCamera& camera_;
};

TEST_F(DebugCamera, OrbitKeepsDistanceStopsAt099)
{
    // Eye (0, 5, -5) over the origin: 45 degrees up, 7.07 away.
    const float start = distance(camera_.eye(), camera_.target());
    const Vector4 startEye = camera_.eye();
    const Vector4 startUp = camera_.up();
    // A mostly sideways drag turns about the up column only: as far as a
    // purely sideways one.
    move(10, 3);
    const Vector4 turned = camera_.eye();
    EXPECT_NEAR(distance(turned, camera_.target()), start, 1e-4f);
    EXPECT_NEAR(distance(turned, startEye), 2.0f * start * std::sin(3.0f * 3.14159265f / 180.0f), 1e-3f) << "6 degrees";
    EXPECT_EQ(camera_.dragOrigin(1).x, 10.0f);
    EXPECT_EQ(camera_.dragOrigin(1).y, 3.0f);
    camera_.eyeRef() = startEye;
    camera_.upRef() = startUp;
    camera_.rebuild();
    camera_.clearDragOrigins();
    move(10, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(camera_.eye()[i], turned[i], 1e-5f) << i;
    }

    // Drag on vertically, 6 degrees at a time, well past straight over.
    Vector4 lastEye = camera_.eye();
    int stopped = 0;
    for (int step = 1; step <= 30; ++step) {
        move(10, 10 * step);
        const float vertical = (camera_.eye()[1] - camera_.target()[1]) / start;
        EXPECT_LT(std::fabs(vertical), 0.99f) << step;
        EXPECT_NEAR(distance(camera_.eye(), camera_.target()), start, 1e-3f) << step;
        stopped += camera_.eye() == lastEye ? 1 : 0;
        lastEye = camera_.eye();
    }
    EXPECT_GT(stopped, 0) << "the drag reaches the 0.99 limit and stays there";
    EXPECT_GT(std::fabs(lastEye[1] - camera_.target()[1]) / start, 0.9f) << "it got close to the limit first";
    // The up vector stays perpendicular to the view, on the world up's side.
    const Vector4 view = camera_.direction();
    const Vector4& up = camera_.up();
    EXPECT_NEAR(view[0] * up[0] + view[1] * up[1] + view[2] * up[2], 0.0f, 1e-4f);
    EXPECT_GT(up[1], 0.0f);
}

TEST_F(DebugCamera, PanKeepsDirection)
{
    const Vector4 direction = camera_.direction();
    const Vector4 eye = camera_.eye();
    const Vector4 target = camera_.target();
    const orlet::dw::Matrix44 transform = camera_.getTransform();
    camera_.setDragOrigin(2, 150.0f, 60.0f);
    const int xs[] = {110, 210};
    const int ys[] = {50, 90};
    fw::debug::DebugCamera::onTouchMove(camera_, xs, ys, 2); // the midpoint moves (+10, +10)
    for (int i = 0; i < 3; ++i) {
        const float shift = 0.4f * transform.m[i] + 0.4f * transform.m[4 + i];
        EXPECT_NEAR(camera_.eye()[i], eye[i] + shift, 1e-5f) << i;
        EXPECT_NEAR(camera_.target()[i], target[i] + shift, 1e-5f) << i;
        EXPECT_NEAR(camera_.direction()[i], direction[i], 1e-5f) << i;
    }
    EXPECT_EQ(camera_.eye()[3], 1.0f);
    EXPECT_EQ(camera_.target()[3], 1.0f);
    EXPECT_EQ(camera_.dragOrigin(2).x, 160.0f);

    // Three points or none move nothing.
    const Vector4 before = camera_.eye();
    const int three[] = {0, 50, 100};
    fw::debug::DebugCamera::onTouchMove(camera_, three, three, 3);
    fw::debug::DebugCamera::onTouchMove(camera_, three, three, 0);
    EXPECT_EQ(camera_.eye(), before);
}

} // namespace
} // namespace dravel::test

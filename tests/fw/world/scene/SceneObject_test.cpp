// Scene objects: the camera's transform, the actor's facing and heading, the
// effect's draw and load, and the sound log's category names.
#include "dravel/fw/world/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../WorldFixture.h"
#include "dravel/fw/world/scene/SceneActor.h"
#include "dravel/fw/world/scene/SceneVfx.h"

namespace dravel::test {
namespace {

using fw::world::scene::Vector4;
using SceneObject = WorldFixture;

// Elements run in groups of four: right at 0, up at 4, forward at 8 and position at 12. An
// identity with only the last group changed is an unturned object standing at (x, y, z).
orlet::dw::Matrix44 placedAt(float x, float y, float z)
{
    orlet::dw::Matrix44 m = orlet::dw::Matrix44::identity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

TEST_F(SceneObject, CameraTransformKeepsDistance)
{
    auto* cam = camera("cam");
    EXPECT_EQ(cam->eye(), (Vector4{0.0f, 5.0f, -5.0f, 1.0f}));
    // From the eye at (0, 5, -5) to the target at the origin: 0 + 25 + 25 = 50 squared, about
    // 7.07. A matrix holds no such distance, so setTransform has to carry it over from the old eye
    // and target.
    const float distance = std::sqrt(50.0f);
    // Looking down +x from (1, 2, 3) with +y up.
    orlet::dw::Matrix44 turned = placedAt(1.0f, 2.0f, 3.0f);
    // Right becomes (0, 0, -1) and forward (1, 0, 0), while up keeps its identity value. The
    // target then belongs at x = 1 + 7.07 = 8.07.
    turned.m[0] = 0.0f;
    turned.m[2] = -1.0f;
    turned.m[8] = 1.0f;
    turned.m[10] = 0.0f;
    cam->setTransform(turned);
    EXPECT_EQ(cam->eye(), (Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_NEAR(cam->target()[0], 1.0f + distance, 1e-5f);
    EXPECT_FLOAT_EQ(cam->target()[1], 2.0f);
    EXPECT_EQ(cam->up(), (Vector4{0.0f, 1.0f, 0.0f, 0.0f}));
    // Rebuilt: right = up × forward, up, forward, eye.
    const orlet::dw::Matrix44 rebuilt = cam->getTransform();
    EXPECT_NEAR(rebuilt.m[2], -1.0f, 1e-6f);
    EXPECT_NEAR(rebuilt.m[8], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rebuilt.m[12], 1.0f);
}

TEST_F(SceneObject, FaceTowardIgnoresNearAndBehind)
{
    world_.loadModel("m");
    auto* actor = make(4, "hero", "m", "m")->asActor();
    actor->setTransform(placedAt(1.0f, 0.0f, 1.0f));
    const orlet::dw::Matrix44 before = actor->getTransform();
    // The offset is (0.05, 3, 0). Height is left out of the distance, so being 3 up does not make
    // the point far enough to turn to.
    actor->faceToward({1.05f, 3.0f, 1.0f, 1.0f});
    EXPECT_EQ(actor->getTransform(), before) << "0.05 away on the ground";
    actor->faceToward({1.0f, 0.0f, -4.0f, 1.0f});
    EXPECT_EQ(actor->getTransform(), before) << "straight behind along -z";

    // An offset of (4, 2, 0) is well away on the ground and points along +x; the rise of 2 must
    // not tilt the actor.
    actor->faceToward({5.0f, 2.0f, 1.0f, 1.0f});
    const orlet::dw::Matrix44 facing = actor->getTransform();
    EXPECT_NEAR(facing.m[8], 1.0f, 1e-5f) << "forward onto +x";
    EXPECT_NEAR(facing.m[10], 0.0f, 1e-5f);
    EXPECT_EQ(facing.m[12], 1.0f) << "position kept";
    EXPECT_EQ(facing.m[14], 1.0f);
    EXPECT_NEAR(actor->heading(), std::numbers::pi_v<float> / 2, 1e-5f) << "right column now along -z";
}

TEST_F(SceneObject, EffectOfUnknownNameIsReadyAndDrawsNothing)
{
    auto* unknown = make(5, "ghost", "nothing")->asVfx();
    // An actor would still be pending here; an effect can be found without a factory update.
    ASSERT_NE(world_.findObject(orlet::OlQID("ghost")), nullptr) << "ready as made";
    EXPECT_EQ(unknown->query(), 0);
    engine_.clearCalls();
    world_.factory().update(0.1f);
    EXPECT_TRUE(engine_.calls().empty());
}

TEST_F(SceneObject, EffectFollowingTheViewKeepsOnlyTheViewsDepth)
{
    engine_.loadVfx("fx");
    auto* effect = make(5, "fx", "fx")->asVfx();
    EXPECT_EQ(callsStartingWith("createEffect"), std::vector<std::string>{"createEffect fx 7"});
    effect->setTransform(placedAt(1.0f, 2.0f, 3.0f));
    effect->setVisible(true);
    effect->setPlayFlag(true);
    effect->setSpeed(2.0f);
    // The view moves the world by (-4, -5, -6): only its depth stays.
    engine_.setCamera({4.0f, 5.0f, 6.0f}, {4.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 60.0f, 1.0f, 100.0f);
    // The depth is the effect's 3 plus the view's -6, giving -3, while x and y stay at 1 and 2 as
    // though the view had not moved.
    effect->setFollowView(true);
    engine_.clearCalls();
    effect->draw();
    EXPECT_EQ(engine_.calls(),
              (std::vector<std::string>{"setEffectTransform fx 1 2 -3", "setEffectVisible fx 1", "setEffectFlag fx 1",
                                        "setEffectSpeed fx 2", "setEffectParam fx 1"}));
    EXPECT_EQ(effect->query(), 1);
}

TEST(SceneSound, CategoryTexts)
{
    const char* expected[] = {"NA", "SE", "ENV", "MOVIE", "BGM", "VOICE", "category(6)", "category(7)"};
    // Categories 0 to 5 have names; 6, 7 and, below, -1 have none and come out with their number.
    for (int category = 0; category < 8; ++category) {
        EXPECT_EQ(fw::world::scene::soundCategoryText(category), expected[category]);
    }
    EXPECT_EQ(fw::world::scene::soundCategoryText(-1), "category(-1)");
}

} // namespace
} // namespace dravel::test

// The world's cameras, listener, resources and its object factory and
// container, over the in-process game engine's call log.
#include "dravel/fw/world/World.h"

#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "WorldFixture.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/world/scene/SceneActor.h"

namespace dravel::test {
namespace {

using World = WorldFixture;

// Three cameras play three parts: the default, the current one and the one that drives the engine.
// Removing one through the factory must also clear the world's reference to it, since a pointer
// kept past the removal would dangle.
TEST_F(World, RemovingCurrentCameraFallsBack)
{
    auto* fallback = camera("default");
    auto* current = camera("current");
    auto* driver = camera("driver");
    world_.setDefaultCamera(fallback);
    world_.setEngineCamera(driver);
    world_.setCamera(orlet::OlQID("current"));
    ASSERT_EQ(world_.currentCamera(), current);

    EXPECT_TRUE(world_.factory().removeByName(orlet::OlQID("current")));
    EXPECT_EQ(world_.currentCamera(), fallback);
    EXPECT_STREQ(world_.currentCameraName().c_str(), "default");
    EXPECT_TRUE(world_.factory().removeByName(orlet::OlQID("driver")));
    EXPECT_EQ(world_.engineCamera(), nullptr);
    // Run after the driver is gone, so the update has a current camera but no engine camera to
    // pass its view to.
    world_.updateSoundListener(64, 32);
    EXPECT_TRUE(callsStartingWith("setCamera").empty()) << "no engine camera: the engine is not handed one";
    // The key went with the object, so a second removal finds nothing and answers false.
    EXPECT_FALSE(world_.factory().removeByName(orlet::OlQID("driver")));
}

TEST_F(World, SetCameraWithUnknownNameOrNonCameraChangesNothing)
{
    engine_.loadVfx("fx");
    auto* kept = camera("cam");
    make(5, "effect", "fx");
    world_.setCamera(orlet::OlQID("cam"));
    // The sink opens only now, so both texts below come from the failing calls. They are the
    // asserted expressions themselves: the first fails on a missing object, the second on an
    // object that is there but is no camera.
    CapturingSink sink;
    world_.setCamera(orlet::OlQID("nobody"));
    EXPECT_TRUE(sink.contains("sp != 0"));
    world_.setCamera(orlet::OlQID("effect"));
    EXPECT_TRUE(sink.contains("cam != 0"));
    EXPECT_EQ(world_.currentCamera(), kept);
}

TEST_F(World, ActorFoundOnlyWhenReady)
{
    world_.loadModel("chara");
    make(4, "hero", "chara", "chara");
    const orlet::OlQID key("hero");
    int steps = 0;
    // findObject answers null for as long as the actor is pending, so the rounds counted are what
    // it takes to become ready. The cap of ten ends the loop if it never does.
    while (world_.findObject(key) == nullptr && steps < 10) {
        EXPECT_EQ(world_.factory().pendingCount(), 1u);
        world_.factory().update(0.1f);
        engine_.update(0.1f);
        ++steps;
    }
    // Made in the first step; the engine has it ready after two of its own
    // steps, which the third sees and the fourth reports.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(world_.factory().pendingCount(), 0u);
    ASSERT_NE(world_.findObject(key), nullptr);
    EXPECT_EQ(callsStartingWith("createActor"), std::vector<std::string>{"createActor chara chara"});

    // With the log emptied, one factory update leaves just the ready actor's calls, and their
    // order is part of the check.
    engine_.clearCalls();
    world_.factory().update(0.1f);
    std::vector<std::string> names;
    for (const std::string& call : engine_.calls()) {
        names.push_back(callName(call));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"setActorParamB", "setActorColor", "setActorParamA", "setActorTransform",
                                               "setActorScale", "setActorVisible", "setActorParamC"}));
}

TEST_F(World, ContainerKeepsKindsKeysAndOrder)
{
    EXPECT_EQ(make(9, "odd"), nullptr) << "no object of an unknown type";
    EXPECT_EQ(world_.findObject(orlet::OlQID("odd")), nullptr);
    auto* first = camera("a");
    auto* second = camera("b");
    const auto& cameras = world_.factory().container().list(fw::world::ObjectContainer::Kind::kCameras);
    EXPECT_EQ(cameras.head(), second) << "new objects go first";
    EXPECT_EQ(cameras.tail(), first);
    EXPECT_EQ(cameras.size(), 2u);

    CapturingSink sink;
    fw::world::ObjectContainer::kindOf(9);
    EXPECT_TRUE(sink.contains("false"));
    // "a" already names the first camera, so this trips the check for a free key. It has to come
    // after the size check above, which expects two cameras.
    make(1, "a");
    EXPECT_TRUE(sink.contains("testp == 0")) << "a taken key is asserted";

    // An effect and a camera of one key (after the assertion): actors and
    // cameras are searched before effects.
    engine_.loadVfx("fx");
    make(5, "both", "fx");
    auto* cameraBoth = camera("both");
    EXPECT_EQ(world_.findObject(orlet::OlQID("both")), cameraBoth);
}

TEST_F(World, ListenerFollowsTheCurrentCameraOnly)
{
    // The update writes the ear of the one shared sound manager, so that has to exist first; the
    // release at the end keeps it from reaching later tests.
    tvn::sound::SoundManager* sound = tvn::sound::SoundManager::createInstance(nullptr, -1);
    world_.updateSoundListener(64, 32);
    EXPECT_EQ(callsStartingWith("setViewport"), std::vector<std::string>{"setViewport 0 0 0 0"});

    auto* current = camera("cam");
    auto* driver = camera("driver");
    // The target stays at the origin, so the view direction is (0, 0, -1) and the ear lands at 10
    // - 3 = 7 on z.
    current->eyeRef() = {0.0f, 0.0f, 10.0f, 1.0f};
    world_.setEngineCamera(driver);
    world_.setCamera(orlet::OlQID("cam"));
    engine_.clearCalls();
    world_.updateSoundListener(64, 32);
    const tvn::sound::SoundEar& ear = sound->ear();
    EXPECT_FLOAT_EQ(ear.position[2], 7.0f) << "3 ahead of the eye towards the target";
    EXPECT_FLOAT_EQ(ear.direction[2], -1.0f);
    EXPECT_EQ(ear.farRange, 50.0f);
    EXPECT_EQ(ear.nearRange, 35.0f);
    EXPECT_EQ(engine_.calls(),
              (std::vector<std::string>{"setViewport 0 0 64 32", "setCamera 0 0 10 fov 60 clip 1 10000"}));
    EXPECT_EQ(driver->eye(), current->eye()) << "the engine camera took the view";
    tvn::sound::SoundManager::releaseInstance();
}

TEST_F(World, ResourcesAreFoundByNameAndGivenBackAfterTheObjects)
{
    {
        fw::world::World world(&engine_);
        world.loadModel("chara");
        world.loadSampleEffect();
        EXPECT_TRUE(world.isLoaded("chara"));
        EXPECT_TRUE(world.isLoaded("vfx/sample/bmsln/aura"));
        EXPECT_FALSE(world.isLoaded("other"));
        world.factory().create(5, orlet::OlQID("aura"), "vfx/sample/bmsln/aura", {}, nullptr, 3);
        world.factory().create(4, orlet::OlQID("hero"), "chara", "chara", nullptr, 0);
        // This step makes the actor in the engine; without it there would be no engine actor for
        // the world to destroy.
        world.factory().update(0.0f);
        // Leaves only the calls of the world's destructor, at the closing brace, to be read. The
        // engine is a fixture member, so its log outlives this world.
        engine_.clearCalls();
    }
    std::vector<std::string> names;
    for (const std::string& call : engine_.calls()) {
        names.push_back(callName(call));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"destroyEffect", "destroyActor", "releaseModel", "releaseVfx"}));
}

} // namespace
} // namespace dravel::test

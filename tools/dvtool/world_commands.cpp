// dvtool system worldtrace / vfxfit: the engine world over the in-process
// game engine, and the screen effects' cover fit of a background picture.
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "dravel/fw/gameengine/InProcessGameEngine.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "dravel/fw/world/World.h"
#include "dravel/fw/world/scene/SceneCamera.h"

namespace dvtool {
namespace {

// Both handlers are declared ahead because the commands below store their addresses and the bodies
// use those commands for usage errors.
int runWorldTrace(const Arguments& args);
int runVfxFit(const Arguments& args);

const Command kWorldTrace{"system worldtrace", "listener|actor",
                          "runs the engine world on the in-process game engine: \"listener\" prints the engine "
                          "viewport before the start-up cameras exist and the sound listener after; \"actor\" "
                          "prints the engine calls of one factory step with a ready actor",
                          runWorldTrace};
const Command kVfxFit{"system vfxfit", "SCREEN_W SCREEN_H PICTURE_W PICTURE_H",
                      "prints where the patch screen's background picture goes: \"WxH at X,Y\"", runVfxFit};
const RegisterCommand kRegisterWorldTrace(kWorldTrace);
const RegisterCommand kRegisterVfxFit(kVfxFit);

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr float kFrameStep = 1.0f / 60.0f;
// Bounds the wait for the actor: 16 steps of 1/60 s are about 0.27 s of simulated time, after
// which the trace gives up instead of looping forever.
constexpr int kMaxLoadSteps = 16;
// The largest side a picture decoder takes.
constexpr long kWorldMaxSide = 16384;

void printViewport(const dravel::fw::gameengine::InProcessGameEngine& engine)
{
    const dravel::fw::EngineViewport& viewport = engine.viewport();
    std::printf("viewport %d %d %d %d\n", viewport.x, viewport.y, viewport.width, viewport.height);
}

// Runs the listener update twice on one world, before and after the cameras exist, and prints the
// viewport each time. The ear is printed once, from the state the second update leaves.
int traceListener()
{
    using namespace dravel::fw;
    tvn::sound::SoundManager* sound = tvn::sound::SoundManager::createInstance(nullptr, -1);
    gameengine::InProcessGameEngine engine;
    // A failure is kept here rather than returned at once, so that the inner block still ends and
    // destroys the world before releaseInstance runs.
    int result = kExitOk;
    {
        world::World world(&engine);
        // No camera has been created at this point, so the first viewport line shows the engine's
        // state without one.
        world.updateSoundListener(kScreenWidth, kScreenHeight);
        printViewport(engine);
        // The root frame's start-up cameras.
        world.factory().create(3, orlet::OlQID("drivercam"), {}, {}, nullptr, 0);
        world.factory().create(2, orlet::OlQID("debugcam"), {}, {}, nullptr, 0);
        // The lookups below dereference their results directly, so both cameras must exist after
        // this single one-second step.
        world.factory().update(1.0f);
        world.setEngineCamera(world.findObject(orlet::OlQID("drivercam"))->asCamera());
        world.setDefaultCamera(world.findObject(orlet::OlQID("debugcam"))->asCamera());
        // The camera is chosen before the second listener update, so that the ear and viewport
        // printed next are taken with it set.
        world.setCamera(orlet::OlQID("debugcam"));
        world.updateSoundListener(kScreenWidth, kScreenHeight);
        printViewport(engine);
        const tvn::sound::SoundEar& ear = sound->ear();
        std::printf("ear %.2f %.2f %.2f range %g %g\n", ear.position[0], ear.position[1], ear.position[2], ear.farRange,
                    ear.nearRange);
        if (world.currentCamera() == nullptr) {
            result = failure("no current camera");
        }
    }
    tvn::sound::SoundManager::releaseInstance();
    return result;
}

// Steps the factory and the engine until the actor can be found, then records the engine calls of
// exactly one more factory step.
int traceActor()
{
    using namespace dravel::fw;
    gameengine::InProcessGameEngine engine;
    world::World world(&engine);
    world.loadModel("chara");
    const orlet::OlQID key("actor");
    world.factory().create(4, key, "chara", "chara", nullptr, 0);
    // The lookup is repeated before each step, so the loop ends as soon as the actor appears and
    // does no extra update.
    for (int step = 0; step < kMaxLoadSteps && world.findObject(key) == nullptr; ++step) {
        world.factory().update(kFrameStep);
        engine.update(kFrameStep);
    }
    // The loop also ends when its steps run out, so the lookup has to be repeated to tell the two
    // cases apart.
    if (world.findObject(key) == nullptr) {
        return failure("the actor never became ready");
    }
    // Drops the calls made while loading. The engine itself is not updated again, so the list
    // printed below comes from the factory step alone.
    engine.clearCalls();
    world.factory().update(kFrameStep);
    for (const std::string& call : engine.calls()) {
        std::printf("%s\n", call.c_str());
    }
    return kExitOk;
}

// Takes exactly one word and compares it in full; an unknown mode gets the same usage error as a
// wrong count.
int runWorldTrace(const Arguments& args)
{
    if (args.size() != 1) {
        return usageError(kWorldTrace);
    }
    if (args[0] == "listener") {
        return traceListener();
    }
    if (args[0] == "actor") {
        return traceActor();
    }
    return usageError(kWorldTrace);
}

int runVfxFit(const Arguments& args)
{
    std::int32_t sides[4] = {};
    if (args.size() != 4) {
        return usageError(kVfxFit);
    }
    for (int i = 0; i < 4; ++i) {
        // The lower bound of 1 keeps zero and negative sides away from the fit. The first bad
        // number ends the command before anything is printed.
        if (!parseInt32(args[i], 1, kWorldMaxSide, sides[i])) {
            return usageError(kVfxFit);
        }
    }
    const auto place = dravel::fw::vfx::VfxManager::coverFit(sides[0], sides[1], sides[2], sides[3]);
    // Rounding happens only in the text: a width of 1280.4 prints as 1280, while the computed
    // placement keeps its fraction.
    std::printf("%.0fx%.0f at %.0f,%.0f\n", place.width, place.height, place.x, place.y);
    return kExitOk;
}

} // namespace
} // namespace dvtool

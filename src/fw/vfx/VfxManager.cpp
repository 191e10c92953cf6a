// The cover between the engine sub-frames: the fades and their drawing.
#include "dravel/fw/vfx/VfxManager.h"

#include <utility>

#include "dravel/fw/draw/DrawUtil.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/world/World.h"
#include "dravel/fw/world/scene/SceneVfx.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"

namespace dravel::fw::vfx {
namespace {

// Main thread only.
VfxManager* g_instance = nullptr;

// Null when there is no world, no such object, or an object that is not an effect; callers then
// skip the effect but still run the fade.
world::scene::SceneVfx* effectNamed(world::World* world, const orlet::OlQID& name)
{
    world::scene::SceneObject* object = world != nullptr ? world->findObject(name) : nullptr;
    return object != nullptr ? object->asVfx() : nullptr;
}

} // namespace

// alpha × 255 truncated into 0..255; NaN reads as 0.
std::uint8_t VfxManager::alphaByte(float alpha)
{
    const float scaled = alpha * 255.0f;
    // Negated so that NaN, which fails every comparison, lands here too. Both bounds come before
    // the cast because casting a float outside the target's range is undefined. Alpha 0.5 gives
    // 127.5 and so 127.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return scaled >= 255.0f ? 255 : static_cast<std::uint8_t>(scaled);
}

namespace {

} // namespace

VfxManager& VfxManager::createInstance()
{
    if (g_instance == nullptr) {
        g_instance = new VfxManager();
    }
    return *g_instance;
}

VfxManager* VfxManager::getInstance()
{
    return g_instance;
}

void VfxManager::releaseInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void VfxManager::fadeOut(float seconds, const orlet::OlQID& effect)
{
    startFade(seconds, effect, 0);
}

void VfxManager::fadeIn(float seconds, const orlet::OlQID& effect)
{
    startFade(seconds, effect, 1);
}

void VfxManager::resetFade()
{
    DRAVEL_ASSERT(fadeinenable_);
    FadeLayer& layer = layers_[0];
    if (!(layer.name == orlet::OlQID())) {
        // Hidden before the layer is cleared: once the name is gone, update() can no longer find
        // the object to hide it.
        if (world::scene::SceneVfx* object = effectNamed(world_, layer.name)) {
            object->setVisible(false);
        }
    }
    layer = FadeLayer{};
}

// `reverse` 0 lets the cover grow from clear to full, 1 lets it shrink. An empty `effect` leaves
// the layer's present name in place, so an effect still running goes on standing in for the
// colour.
void VfxManager::startFade(float seconds, const orlet::OlQID& effect, std::uint8_t reverse)
{
    DRAVEL_ASSERT(fadeinenable_);
    FadeLayer& layer = layers_[0];
    if (!(effect == orlet::OlQID())) {
        layer.name = effect;
        if (world::scene::SceneVfx* object = effectNamed(world_, effect)) {
            object->restart();
            object->setVisible(true);
            object->setPlayFlag(true);
            object->setFollowView(true);
        }
    }
    layer.duration = seconds;
    layer.elapsed = 0.0f;
    layer.reverse = reverse;
}

void VfxManager::update(float dt)
{
    for (FadeLayer& layer : layers_) {
        if (layer.elapsed < layer.duration) {
            layer.elapsed += dt;
        }
        // Clearing the name hands the layer back to drawFade, which then holds the end state. With
        // duration 1.0 and elapsed 1.006, a fade out gives alpha 1.006, drawn as 255; a fade in
        // gives -0.006 and draws nothing.
        if (!(layer.name == orlet::OlQID()) && layer.elapsed >= layer.duration) {
            if (world::scene::SceneVfx* object = effectNamed(world_, layer.name)) {
                object->setVisible(false);
            }
            layer.name = orlet::OlQID();
        }
    }
}

void VfxManager::drawFade(int screenWidth, int screenHeight)
{
    for (FadeLayer& layer : layers_) {
        if (!(layer.name == orlet::OlQID())) {
            continue; // its effect object draws itself in the world
        }
        // A zero duration would divide 0 by 0; it counts as a finished fade instead.
        float alpha = layer.elapsed == 0.0f && layer.duration == 0.0f ? 1.0f : layer.elapsed / layer.duration;
        if (layer.reverse != 0) {
            alpha = 1.0f - alpha;
        }
        layer.alpha = alpha;
        if (alpha > 0.0f) {
            orlet::dw::OlDwQueue::getInstance().flushExplicit();
            orlet::dw::OlDwApi::setViewport(0, 0, screenWidth, screenHeight);
            DrawUtil::drawScreenColor(fadeColor_[0], fadeColor_[1], fadeColor_[2], alphaByte(alpha), true, 0.0f);
        }
    }
}

bool VfxManager::takeCaptureRequest()
{
    // Reads and clears in one step, so one request is reported once.
    return std::exchange(captureRequested_, false);
}

} // namespace dravel::fw::vfx

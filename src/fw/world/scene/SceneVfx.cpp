/*
 * Drives one engine effect as a scene object. Loading looks the resource up by name and creates
 * the effect, drawing pushes the object's transform and playback settings to it, and destruction
 * hands it back to the engine. The calls that use the effect check both the handle and the engine
 * first, since loading can end without an effect.
 */
#include "dravel/fw/world/scene/SceneVfx.h"

#include <utility>

#include "dravel/fw/world/World.h"

namespace dravel::fw::world::scene {

SceneVfx::SceneVfx(World& world, std::string effectName, void* createPointer, int createNumber)
    : SceneObject(world), effectName_(std::move(effectName)), createPointer_(createPointer), createNumber_(createNumber)
{
}

SceneVfx::~SceneVfx()
{
    if (effect_ && engine() != nullptr) {
        engine()->destroyEffect(effect_);
    }
}

IGameEngine* SceneVfx::engine() const
{
    return world().engine();
}

int SceneVfx::loadStep()
{
    if (IGameEngine* plugin = engine()) {
        if (const VfxHandle resource = plugin->findVfx(effectName_)) {
            effect_ = plugin->createEffect(resource, createPointer_, createNumber_);
        }
    }
    // Answers 1 whether or not an effect was made: a missing engine or resource leaves effect_
    // empty, and draw, restart and query then do nothing.
    return 1;
}

void SceneVfx::draw()
{
    IGameEngine* plugin = engine();
    if (!effect_ || plugin == nullptr) {
        return;
    }
    using orlet::dw::Matrix44;
    const Matrix44 scale = Matrix44::makeScale(effectScale_);
    Matrix44 placed = getTransform();
    if (followView_) {
        // The view's turn without its move sideways: only its depth stays.
        Matrix44 view = plugin->getViewMatrix();
        view.m[12] = 0.0f;
        view.m[13] = 0.0f;
        view.m[15] = 1.0f;
        Matrix44::multiply(placed, view, placed);
    }
    // The scale is joined only here, after the view has been applied, so getTransform itself stays
    // unscaled.
    plugin->setEffectTransform(effect_, placed * scale);
    plugin->setEffectVisible(effect_, visible_);
    plugin->setEffectFlag(effect_, playFlag_);
    plugin->setEffectSpeed(effect_, getSpeed());
    plugin->setEffectParam(effect_, paramValue_);
}

void SceneVfx::restart()
{
    if (effect_ && engine() != nullptr) {
        engine()->restartEffect(effect_);
    }
}

int SceneVfx::query()
{
    return effect_ && engine() != nullptr ? engine()->queryEffect(effect_) : 0;
}

} // namespace dravel::fw::world::scene

/*
 * Holds the world's resource handles, its object factory and its choice of cameras, and passes the
 * current view on to the engine and the sound manager. Cameras are chosen by key among the
 * factory's objects, and onObjectRemoved drops the pointers to a camera about to be deleted.
 * updateSoundListener takes the current camera and derives the viewport, the ear position and the
 * engine's view from it. Loaded handles are collected in lists and released in the destructor.
 */
#include "dravel/fw/world/World.h"

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/world/scene/SceneCamera.h"
#include "dravel/fw/world/scene/SceneDebugCamera.h"
#include "fw/world/scene/SceneVectors.h"

namespace dravel::fw::world {
namespace {

constexpr const char* kSampleEffect = "vfx/sample/bmsln/aura";

Vector3 threeOf(const scene::Vector4& v)
{
    return {v[0], v[1], v[2]};
}

} // namespace

World::World(IGameEngine* engine) : engine_(engine), factory_(std::make_unique<ObjectFactory>(*this)) {}

World::~World()
{
    // The factory goes first: destroying an actor calls the engine through this world, so engine_
    // must still be usable, and the actors are gone before the models and animations are released.
    factory_.reset();
    if (engine_ != nullptr) {
        for (const auto& model : models_) {
            engine_->releaseModel(model.handle);
        }
        for (const auto& animation : animationList_) {
            engine_->releaseAnimation(animation.handle);
        }
        for (const auto& effect : effectList_) {
            engine_->releaseVfx(effect.handle);
        }
    }
    models_.clear();
    animationList_.clear();
    effectList_.clear();
}

orlet::OlQID World::currentCameraName() const
{
    return currentCamera_ != nullptr ? currentCamera_->getKey() : orlet::OlQID();
}

// A key that is missing or belongs to something other than a camera asserts and leaves the current
// camera as it was.
void World::setCamera(const orlet::OlQID& name)
{
    scene::SceneObject* sp = findObject(name);
    DRAVEL_ASSERT(sp != 0);
    if (sp == nullptr) {
        return;
    }
    scene::SceneCamera* cam = sp->asCamera();
    DRAVEL_ASSERT(cam != 0);
    if (cam != nullptr) {
        currentCamera_ = cam;
    }
}

// Drops the world's pointers to a camera about to be deleted and returns that camera, or null for
// other objects. If A is current and B the default, removing A makes B current; removing B while
// it is current leaves none.
scene::SceneCamera* World::onObjectRemoved(scene::SceneObject& object)
{
    scene::SceneCamera* camera = object.asCamera();
    if (camera == nullptr) {
        return nullptr;
    }
    if (camera == currentCamera_) {
        currentCamera_ = defaultCamera_ != camera ? defaultCamera_ : nullptr;
    }
    if (camera == engineCamera_) {
        engineCamera_ = nullptr;
    }
    if (camera == defaultCamera_) {
        defaultCamera_ = nullptr;
    }
    return camera;
}

// Gives a camera just when the current one is also the default one and is a SceneDebugCamera.
scene::SceneDebugCamera* World::activeDebugCamera() const
{
    if (currentCamera_ == nullptr || currentCamera_ != defaultCamera_) {
        return nullptr;
    }
    return dynamic_cast<scene::SceneDebugCamera*>(currentCamera_);
}

void World::updateSoundListener(int screenWidth, int screenHeight)
{
    if (currentCamera_ == nullptr) {
        if (engine_ != nullptr) {
            // With no camera the viewport shrinks to nothing, and the ear and the engine's camera
            // keep their last values.
            engine_->setViewport({0, 0, 0, 0});
        }
        return;
    }
    if (engine_ != nullptr) {
        engine_->setViewport({0, 0, screenWidth, screenHeight});
    }
    using namespace scene::vectors;
    const scene::Vector4& eye = currentCamera_->eye();
    // If eye and target coincide, normalized returns zero, and the ear then sits exactly at the
    // eye.
    const scene::Vector4 direction = normalized(minus(currentCamera_->target(), eye));
    // The ear is moved along the line of sight: an eye at the origin looking down +z with an
    // offset of 2 hears from (0, 0, 2).
    const scene::Vector4 ear = plus(eye, scaled(direction, earOffset_));
    const scene::Vector4& up = currentCamera_->up();
    if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
        sound->setEarPosition(ear[0], ear[1], ear[2]);
        sound->setEarRange(earRangeFar_, earRangeNear_);
        sound->setFaceDirection(direction[0], direction[1], direction[2], up[0], up[1], up[2]);
    }
    if (engineCamera_ != nullptr) {
        // The engine is fed from engineCamera_, which takes a copy of the current view. Without an
        // engineCamera_ no view is sent.
        engineCamera_->copyView(*currentCamera_);
        if (engine_ != nullptr) {
            engine_->setCamera(threeOf(engineCamera_->eye()), threeOf(engineCamera_->target()),
                               threeOf(engineCamera_->up()), engineCamera_->getFieldOfView(), engineCamera_->getNear(),
                               engineCamera_->getFar());
        }
    }
}

void World::loadModel(std::string_view name)
{
    if (engine_ != nullptr) {
        // Adds an entry on every call, even for a name loaded before, so the destructor makes one
        // release for each load.
        models_.push_back({engine_->loadModel(name), std::string(name)});
    }
}

void World::loadSampleEffect()
{
    if (engine_ != nullptr) {
        effectList_.push_back({engine_->loadVfx(kSampleEffect), kSampleEffect});
    }
}

bool World::isLoaded(std::string_view name) const
{
    if (engine_ == nullptr) {
        return false;
    }
    // Asks the engine and not the world's own lists, and one match among models, animations or
    // effects is enough.
    return engine_->findModel(name) != nullptr || engine_->findAnimation(name) != nullptr ||
           engine_->findVfx(name) != nullptr;
}

} // namespace dravel::fw::world

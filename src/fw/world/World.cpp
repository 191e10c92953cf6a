#include "dravel/fw/world/World.h"

namespace dravel::fw::world {

scene::SceneDebugCamera* World::activeDebugCamera() const
{
    if (currentCamera_ == nullptr || currentCamera_ != defaultCamera_) {
        return nullptr;
    }
    return dynamic_cast<scene::SceneDebugCamera*>(currentCamera_);
}

void World::updateSoundListener(const scene::SceneCamera& camera)
{
    soundListener_ = {camera.eye_, camera.target_, camera.up_};
}

} // namespace dravel::fw::world

#include "dravel/fw/world/World.h"

namespace dravel::fw::world {

scene::SceneDebugCamera* World::activeDebugCamera() const
{
    if (currentCamera_ == nullptr || currentCamera_ != defaultCamera_) {
        return nullptr;
    }
    return dynamic_cast<scene::SceneDebugCamera*>(currentCamera_);
}

} // namespace dravel::fw::world

/*
 * Stores a drag origin per finger count, slot 0 for one finger and slot 1 for two, and ignores
 * other counts.
 */
#include "dravel/fw/world/scene/SceneDebugCamera.h"

namespace dravel::fw::world::scene {

void SceneDebugCamera::setDragOrigin(int fingers, float x, float y)
{
    if (fingers == 1 || fingers == 2) {
        origins_[fingers - 1] = {x, y};
    }
}

} // namespace dravel::fw::world::scene

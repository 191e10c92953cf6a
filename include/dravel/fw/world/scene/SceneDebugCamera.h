#pragma once
// The free camera a debug build flies with touches (debug::DebugCamera):
// one finger orbits the target, two fingers pan eye and target together.
#include <array>

#include "dravel/fw/world/scene/SceneCamera.h"

namespace dravel::fw::world::scene {

class SceneDebugCamera : public SceneCamera {
public:
    using SceneCamera::SceneCamera;

    int typeNumber() const override { return 2; }

    struct DragOrigin {
        float x = 0.0f;
        float y = 0.0f;
    };

    // The last position a drag with `fingers` (1 or 2) touches was at; other
    // counts are ignored. Two-finger drags keep the midpoint of the touches.
    void setDragOrigin(int fingers, float x, float y);
    void clearDragOrigins() { origins_ = {}; }
    const DragOrigin& dragOrigin(int fingers) const { return origins_[fingers == 2 ? 1 : 0]; }

private:
    std::array<DragOrigin, 2> origins_{};
};

} // namespace dravel::fw::world::scene

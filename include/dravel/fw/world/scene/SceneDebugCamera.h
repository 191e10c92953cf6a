#pragma once
// The free camera a debug build flies with touches: one finger orbits the
// target, two fingers pan eye and target together.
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

    // Where a drag with `fingers` (1 or 2) touches started; other counts are
    // ignored. Two-finger drags compare the midpoint of the two touches.
    void setDragOrigin(int fingers, float x, float y);
    void clearDragOrigins() { origins_ = {}; }
    const DragOrigin& dragOrigin(int fingers) const { return origins_[fingers == 2 ? 1 : 0]; }

    // Follows a touch move: one point orbits, two points pan; the origin of
    // that finger count becomes the new position.
    void drag(const int* xs, const int* ys, int count);

private:
    void orbit(float x, float y);
    void pan(float midX, float midY);

    std::array<DragOrigin, 2> origins_{};
};

} // namespace dravel::fw::world::scene

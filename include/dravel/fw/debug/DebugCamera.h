#pragma once
// The touch control of the world's debug camera: the root frame hands it
// every touch move no debug window or frame took while the debug camera is
// the current one. One point orbits the target, two points pan eye and
// target together; other counts do nothing.
namespace dravel::fw::world::scene {
class SceneDebugCamera;
}

namespace dravel::fw::debug {

class DebugCamera {
public:
    // 0.6 degrees of orbit and 0.04 units of pan a pixel.
    static constexpr float kOrbitDegreesPerPixel = 0.6f;
    static constexpr float kPanPerPixel = 0.04f;
    // The orbit stops short of looking straight down on or up at the target.
    static constexpr float kMaxVertical = 0.99f;

    // Moves `camera` by the change from the last position of that finger
    // count (its drag origin), which then becomes the new position.
    static void onTouchMove(world::scene::SceneDebugCamera& camera, const int* xs, const int* ys, int count);
};

} // namespace dravel::fw::debug

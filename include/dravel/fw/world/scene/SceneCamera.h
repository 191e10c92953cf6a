#pragma once
// Cameras of the engine's 3D world: an eye looking at a target with an up
// vector, and the camera transform built from them (columns right, up,
// forward, position).
//
// Stand-in: the world's scene objects plug in here. Until they exist a camera
// keeps only what the input dispatch steers: eye, target, up, the transform
// rebuilt by refresh, and the free debug camera's touch control.
#include <array>
#include <string>

namespace dravel::fw::world::scene {

using Vector4 = std::array<float, 4>;

class SceneCamera {
public:
    explicit SceneCamera(std::string key) : key_(std::move(key)) {}
    virtual ~SceneCamera() = default;
    SceneCamera(const SceneCamera&) = delete;
    SceneCamera& operator=(const SceneCamera&) = delete;

    const std::string& key() const { return key_; }

    // Unit vector from the eye towards the target (zero when they coincide).
    Vector4 direction() const;
    // Rebuilds the transform columns from eye, target and up.
    void refresh();

    const Vector4& rightColumn() const { return right_; }
    const Vector4& upColumn() const { return upColumn_; }
    const Vector4& forwardColumn() const { return forward_; }
    const Vector4& positionColumn() const { return position_; }

    Vector4 eye_{0.0f, 0.0f, 10.0f, 1.0f};
    Vector4 target_{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 up_{0.0f, 1.0f, 0.0f, 0.0f};

private:
    std::string key_;
    Vector4 right_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector4 upColumn_{0.0f, 1.0f, 0.0f, 0.0f};
    Vector4 forward_{0.0f, 0.0f, -1.0f, 0.0f};
    Vector4 position_{0.0f, 0.0f, 10.0f, 1.0f};
};

// The free camera a debug build flies with touches: one finger orbits the
// target, two fingers pan eye and target together.
class SceneDebugCamera : public SceneCamera {
public:
    using SceneCamera::SceneCamera;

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

#pragma once
// Cameras of the engine world: an eye looking at a target with an up vector,
// a field of view and clip distances; the transform is rebuilt from them
// (columns up × forward, up, forward, eye). Kinds 1 (scene camera), 2 (the
// free debug camera, SceneDebugCamera.h) and 3 (the driver camera the engine
// is handed).
#include "dravel/fw/world/scene/SceneObject.h"

namespace dravel::fw::world::scene {

class SceneCamera : public SceneObject {
public:
    using SceneObject::SceneObject;

    SceneCamera* asCamera() override { return this; }
    int typeNumber() const override { return 1; }
    // Field of view 60, far clip 10000, near clip 1; ready at once.
    int loadStep() override;
    // The eye goes to the position column, up to the up column, and the
    // target along the forward column at the eye-to-target distance the
    // camera had.
    void setTransform(const orlet::dw::Matrix44& transform) override;

    virtual void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    virtual float getFieldOfView() const { return fieldOfView_; }
    virtual void setNear(float distance) { nearClip_ = distance; }
    virtual float getNear() const { return nearClip_; }
    virtual void setFar(float distance) { farClip_ = distance; }
    virtual float getFar() const { return farClip_; }
    virtual Vector4& eyeRef() { return eye_; }
    virtual Vector4& targetRef() { return target_; }
    virtual Vector4& upRef() { return up_; }

    const Vector4& eye() const { return eye_; }
    const Vector4& target() const { return target_; }
    const Vector4& up() const { return up_; }
    // Unit vector from the eye towards the target (zero when they coincide).
    Vector4 direction() const;
    // The transform from eye, target and up.
    void rebuild();
    // Takes eye, target, up, field of view, clips and transform of `other`.
    void copyView(const SceneCamera& other);

private:
    Vector4 eye_{0.0f, 5.0f, -5.0f, 1.0f};
    Vector4 target_{0.0f, 0.0f, 0.0f, 1.0f};
    // Perpendicular to the view from the default eye to the default target.
    Vector4 up_{0.0f, 0.70710678f, 0.70710678f, 0.0f};
    float fieldOfView_ = 60.0f;
    float nearClip_ = 2.0f;
    float farClip_ = 100000.0f;
};

class SceneDriverCamera : public SceneCamera {
public:
    using SceneCamera::SceneCamera;
    int typeNumber() const override { return 3; }
};

} // namespace dravel::fw::world::scene

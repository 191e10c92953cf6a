#pragma once
// The engine's 3D world beside the menus and the story: the scene objects
// (through the object factory), the resources loaded into the game-engine
// plug-in, the camera whose view moves the sound listener and the camera
// the plug-in is handed.
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/gameengine/GameEngine.h"
#include "dravel/fw/world/ObjectFactory.h"

namespace dravel::fw::world {

namespace scene {
class SceneCamera;
class SceneDebugCamera;
} // namespace scene

class World {
public:
    // The plug-in is not owned; the root frame binds and unbinds it.
    explicit World(IGameEngine* engine);
    // The factory with every object first, then the resources, given back to
    // the plug-in in list order.
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The key of the current camera (empty without one).
    virtual orlet::OlQID currentCameraName() const;
    // Makes the camera of that key current. "sp != 0" is asserted when no
    // object has the key, "cam != 0" when it is no camera; then nothing
    // changes.
    virtual void setCamera(const orlet::OlQID& name);
    // Called by the factory before an object is deleted: a current camera
    // gives way to the default camera, an engine camera to none. Answers the
    // object's camera face or null.
    virtual scene::SceneCamera* onObjectRemoved(scene::SceneObject& object);

    // Every frame: without a current camera the plug-in's viewport is
    // (0, 0, 0, 0); with one it is the screen, the listener stands
    // `earOffset` ahead of the eye looking at the target, and the engine
    // camera takes the current camera's view and is handed to the plug-in.
    void updateSoundListener(int screenWidth, int screenHeight);

    void loadModel(std::string_view name);
    // "vfx/sample/bmsln/aura".
    void loadSampleEffect();
    // A model, an animation or an effect of that name is in the plug-in.
    bool isLoaded(std::string_view name) const;

    IGameEngine* engine() const { return engine_; }
    ObjectFactory& factory() { return *factory_; }
    scene::SceneObject* findObject(const orlet::OlQID& key) const { return factory_->container().findObject(key); }

    scene::SceneCamera* currentCamera() const { return currentCamera_; }
    scene::SceneCamera* defaultCamera() const { return defaultCamera_; }
    void setDefaultCamera(scene::SceneCamera* camera) { defaultCamera_ = camera; }
    scene::SceneCamera* engineCamera() const { return engineCamera_; }
    void setEngineCamera(scene::SceneCamera* camera) { engineCamera_ = camera; }
    // The debug camera while it is the one in use (the current camera is the
    // default camera and that is a debug camera); null otherwise.
    scene::SceneDebugCamera* activeDebugCamera() const;

    // The root frame's step while it makes the start-up cameras.
    int startStep() const { return startStep_; }
    void setStartStep(int step) { startStep_ = step; }

    static constexpr float kEarRangeNear = 35.0f;
    static constexpr float kEarRangeFar = 50.0f;
    static constexpr float kEarOffset = 3.0f;

private:
    template <class Handle>
    struct Resource {
        Handle handle;
        std::string name;
    };

    IGameEngine* engine_;
    int startStep_ = 0;
    scene::SceneCamera* currentCamera_ = nullptr;
    scene::SceneCamera* defaultCamera_ = nullptr;
    scene::SceneCamera* engineCamera_ = nullptr;
    float earRangeNear_ = kEarRangeNear;
    float earRangeFar_ = kEarRangeFar;
    float earOffset_ = kEarOffset;
    std::unique_ptr<ObjectFactory> factory_;
    std::vector<Resource<ModelHandle>> models_;
    std::vector<Resource<AnimationHandle>> animationList_;
    std::vector<Resource<VfxHandle>> effectList_;
};

} // namespace dravel::fw::world

#pragma once
// The engine's 3D world beside the menus and the story.
//
// Stand-in: the world with its object factory, object container and the
// game-engine plug-in plugs in here. Until it exists the world only knows its
// cameras (owned by whoever made them): the current camera, which drives the
// view, and the default camera, which takes over when the current one goes.
// In a debug build the default camera is the free debug camera ("debugcam").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/world/scene/SceneCamera.h"

namespace dravel::fw {
class IGameEngine;
}

namespace dravel::fw::world {

class World {
public:
    World() = default;
    virtual ~World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    scene::SceneCamera* currentCamera() const { return currentCamera_; }
    void setCurrentCamera(scene::SceneCamera* camera) { currentCamera_ = camera; }
    scene::SceneCamera* defaultCamera() const { return defaultCamera_; }
    void setDefaultCamera(scene::SceneCamera* camera) { defaultCamera_ = camera; }

    // The debug camera while it is the one in use (the current camera is the
    // default camera and that is a debug camera); null otherwise.
    scene::SceneDebugCamera* activeDebugCamera() const;

    // --- Creation over the game engine and the object factory (start-up) ---
    // Stand-in: the world's object factory plugs in here; until it exists it
    // makes the two camera kinds the start-up asks for.
    static constexpr int kKindDebugCamera = 2;
    static constexpr int kKindSceneCamera = 3;

    explicit World(IGameEngine* engine) : engine_(engine) {}
    IGameEngine* gameEngine() const { return engine_; }
    // Queues an object of `kind` named `id`; it exists from the factory's
    // next update. False for a kind the factory does not make.
    bool createObject(int kind, const std::string& id);
    // Makes the queued objects.
    void updateObjects(float step);
    scene::SceneCamera* findObject(std::string_view id) const;
    // Deletes the object (also one still queued); a camera in use is dropped
    // from the world's camera slots first.
    void removeObject(std::string_view id);
    // Clears the driver, debug and current cameras (the objects stay).
    void releaseCameras();

    // Places the sound listener at `camera` (its eye, target and up).
    // Stand-in: the media library's 3D listener plugs in here; until then
    // the world keeps the pose it was given.
    void updateSoundListener(const scene::SceneCamera& camera);
    struct ListenerPose {
        scene::Vector4 eye{};
        scene::Vector4 target{};
        scene::Vector4 up{};
    };
    const ListenerPose& soundListener() const { return soundListener_; }

    scene::SceneCamera* driverCamera_ = nullptr;
    scene::SceneDebugCamera* debugCamera_ = nullptr;
    // The start-up's camera sub-machine step.
    int stepCounter_ = 0;
    float timeScale_ = 1.0f;
    // --- end of creation and object factory ---

private:
    IGameEngine* engine_ = nullptr;
    std::vector<std::unique_ptr<scene::SceneCamera>> objects_;
    std::vector<std::unique_ptr<scene::SceneCamera>> queued_;
    scene::SceneCamera* currentCamera_ = nullptr;
    scene::SceneCamera* defaultCamera_ = nullptr;
    ListenerPose soundListener_;
};

} // namespace dravel::fw::world

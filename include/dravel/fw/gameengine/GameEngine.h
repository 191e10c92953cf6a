#pragma once
// The game-engine plug-in the world is built on: bound at start-up, asked to
// load its data folder, stepped every frame and released at shutdown.
//
// Stand-in: the in-process game engine plugs in here (bindGameEngine returns
// it). Until it exists the bound engine has no data to load, so loading is
// done at once, it keeps what it is given and has no scene to draw. Tests
// install their own binder to script the loading.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace dravel::fw::vfx {
class VfxManager;
}

namespace dravel::fw {

// The file API the plug-in reads its data through.
struct GameEngineFileApi {
    std::int64_t (*lseek)(std::int32_t descriptor, std::int64_t offset, int origin) = nullptr;
    std::int32_t (*open)(const char* path, int systemFlags, std::uint32_t mode) = nullptr;
    void (*close)(std::int32_t descriptor) = nullptr;
    std::int32_t (*read)(std::int32_t descriptor, void* buffer, std::size_t count) = nullptr;
};

class IGameEngine {
public:
    // The folder below the data directory that holds the engine's data.
    virtual std::string dataFolderName() const = 0;
    // Resumable: 0 while loading, positive when loaded, negative on failure.
    virtual int loadData(const std::string& path) = 0;
    virtual void setScreenSize(int width, int height) = 0;
    virtual void setFileApi(const GameEngineFileApi& api) = 0;
    virtual void update(float step) = 0;
    // The frame's drawing, in the root frame's order: prepare (before the
    // effect layer, while the effect manager's scene is on), the scene, and
    // the end of the frame, after which the effect manager's scene overlay
    // (its rectangle, colour and values) may be drawn over the picture.
    virtual void prepareFrame() = 0;
    virtual void drawScene() = 0;
    virtual void endFrame() = 0;
    virtual void drawSceneOverlay(const vfx::VfxManager& effects) = 0;
    virtual void terminate() = 0;
    virtual ~IGameEngine() = default;
};

// Binds the plug-in; null when it cannot be bound.
IGameEngine* bindGameEngine();
// Releases what bindGameEngine returned; nothing for null.
void unbindGameEngine(IGameEngine* engine);

// Replaces the plug-in (tests); an empty binder restores the stand-in. The
// engine a binder returns is released through the matching unbinder.
using GameEngineBinder = std::function<IGameEngine*()>;
using GameEngineUnbinder = std::function<void(IGameEngine*)>;
void setGameEngineBinder(GameEngineBinder bind, GameEngineUnbinder unbind);

} // namespace dravel::fw

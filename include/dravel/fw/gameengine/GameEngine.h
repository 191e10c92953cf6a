#pragma once
// The game-engine plug-in the world is built on: bound at start-up, asked to
// load its data folder, stepped every frame and released at shutdown. The
// world and its scene objects load models, animations and effects through
// it, make actors and effect instances from them and hand it their
// transforms and settings every frame; the plug-in draws them.
//
// Our plug-in is the in-process engine (InProcessGameEngine.h), which
// bindGameEngine returns; tests install their own binder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "orlet/OlDwMatrix44.h"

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

// What the plug-in hands out; their insides are the plug-in's own. Each
// handle is shared, and an empty handle means "none".
class ModelResourceBase {
public:
    virtual ~ModelResourceBase() = default;
};
class AnimationResourceBase {
public:
    virtual ~AnimationResourceBase() = default;
};
class VfxResourceBase {
public:
    virtual ~VfxResourceBase() = default;
};
class GameActorBase {
public:
    virtual ~GameActorBase() = default;
};
class GameEffectBase {
public:
    virtual ~GameEffectBase() = default;
};
using ModelHandle = std::shared_ptr<ModelResourceBase>;
using AnimationHandle = std::shared_ptr<AnimationResourceBase>;
using VfxHandle = std::shared_ptr<VfxResourceBase>;
using ActorHandle = std::shared_ptr<GameActorBase>;
using EffectHandle = std::shared_ptr<GameEffectBase>;

using Vector3 = std::array<float, 3>;
// The plug-in's five play settings of an actor animation, passed as given.
using AnimationPlaySettings = std::array<float, 5>;

struct EngineViewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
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
    // (its post-effect values) may be drawn over the picture.
    virtual void prepareFrame() = 0;
    virtual void drawScene() = 0;
    virtual void endFrame() = 0;
    virtual void drawSceneOverlay(const vfx::VfxManager& effects) = 0;
    virtual void terminate() = 0;

    // Resources by name: loading registers them, find answers the one of
    // that name (empty when there is none), release gives one up.
    virtual ModelHandle loadModel(std::string_view name) = 0;
    virtual VfxHandle loadVfx(std::string_view name) = 0;
    virtual void releaseModel(const ModelHandle& model) = 0;
    virtual void releaseAnimation(const AnimationHandle& animation) = 0;
    virtual void releaseVfx(const VfxHandle& effect) = 0;
    virtual ModelHandle findModel(std::string_view name) = 0;
    virtual AnimationHandle findAnimation(std::string_view name) = 0;
    virtual VfxHandle findVfx(std::string_view name) = 0;

    // Actors: made from a model and an animation, drawable once ready.
    virtual ActorHandle createActor(const ModelHandle& model, const AnimationHandle& animation) = 0;
    virtual void destroyActor(const ActorHandle& actor) = 0;
    virtual bool isActorReady(const ActorHandle& actor) = 0;
    virtual void setActorName(const ActorHandle& actor, std::string_view key) = 0;
    virtual void setActorTransform(const ActorHandle& actor, const orlet::dw::Matrix44& transform) = 0;
    virtual void setActorScale(const ActorHandle& actor, float x, float y, float z) = 0;
    virtual void setActorColor(const ActorHandle& actor, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                               std::uint8_t alpha) = 0;
    virtual void setActorVisible(const ActorHandle& actor, bool visible) = 0;
    virtual void setActorParamA(const ActorHandle& actor, float value) = 0;
    virtual void setActorParamB(const ActorHandle& actor, float value) = 0;
    virtual void setActorParamC(const ActorHandle& actor, float value) = 0;
    virtual void playActorAnimation(const ActorHandle& actor, std::string_view label,
                                    const AnimationPlaySettings& settings) = 0;

    // Effect instances of a loaded effect; `pointer` and `number` are the
    // creator's, passed through.
    virtual EffectHandle createEffect(const VfxHandle& effect, void* pointer, int number) = 0;
    virtual void destroyEffect(const EffectHandle& effect) = 0;
    virtual void setEffectTransform(const EffectHandle& effect, const orlet::dw::Matrix44& transform) = 0;
    virtual void setEffectVisible(const EffectHandle& effect, bool visible) = 0;
    virtual void setEffectFlag(const EffectHandle& effect, bool on) = 0;
    virtual void setEffectSpeed(const EffectHandle& effect, float speed) = 0;
    virtual void setEffectParam(const EffectHandle& effect, float value) = 0;
    virtual void restartEffect(const EffectHandle& effect) = 0;
    virtual int queryEffect(const EffectHandle& effect) = 0;

    // The view the scene is drawn with.
    virtual orlet::dw::Matrix44 getViewMatrix() = 0;
    virtual void setViewport(const EngineViewport& viewport) = 0;
    virtual void setCamera(const Vector3& eye, const Vector3& target, const Vector3& up, float fieldOfView,
                           float nearClip, float farClip) = 0;

    virtual ~IGameEngine() = default;
};

// Binds the plug-in; null when it cannot be bound.
IGameEngine* bindGameEngine();
// Releases what bindGameEngine returned; nothing for null.
void unbindGameEngine(IGameEngine* engine);

// Replaces the plug-in (tests); an empty binder restores the in-process
// engine. The engine a binder returns is released through the matching
// unbinder.
using GameEngineBinder = std::function<IGameEngine*()>;
using GameEngineUnbinder = std::function<void(IGameEngine*)>;
void setGameEngineBinder(GameEngineBinder bind, GameEngineUnbinder unbind);

} // namespace dravel::fw

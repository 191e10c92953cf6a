#pragma once
// Our game-engine plug-in, running in the process: it keeps models,
// animations and effects by name in memory, actors and effect instances with
// the settings the world hands them, and the camera and viewport; it has no
// renderer of its own, so its drawing steps draw nothing. Every call of the
// world's operations is written to a call log ("setActorParamB key 1", ...)
// that tests and `dvtool system worldtrace` read.
#include <string>
#include <vector>

#include "dravel/fw/gameengine/GameEngine.h"

namespace dravel::fw::gameengine {

class InProcessGameEngine : public IGameEngine {
public:
    // An actor can be drawn after this many engine steps (update calls).
    static constexpr int kActorReadySteps = 2;

    explicit InProcessGameEngine(int actorReadySteps = kActorReadySteps) : actorReadySteps_(actorReadySteps) {}

    std::string dataFolderName() const override { return "gameengine"; }
    // Nothing to read from disk: the resources are registered by name.
    int loadData(const std::string& /*path*/) override { return 1; }
    void setScreenSize(int width, int height) override;
    void setFileApi(const GameEngineFileApi& api) override { fileApi_ = api; }
    // Counts the actors' steps towards ready and runs the effects' clocks.
    void update(float step) override;
    void prepareFrame() override {}
    void drawScene() override {}
    void endFrame() override {}
    void drawSceneOverlay(const vfx::VfxManager& /*effects*/) override {}
    void terminate() override;

    // A model comes with its animation of the same name.
    ModelHandle loadModel(std::string_view name) override;
    VfxHandle loadVfx(std::string_view name) override;
    void releaseModel(const ModelHandle& model) override;
    void releaseAnimation(const AnimationHandle& animation) override;
    void releaseVfx(const VfxHandle& effect) override;
    ModelHandle findModel(std::string_view name) override;
    AnimationHandle findAnimation(std::string_view name) override;
    VfxHandle findVfx(std::string_view name) override;

    ActorHandle createActor(const ModelHandle& model, const AnimationHandle& animation) override;
    void destroyActor(const ActorHandle& actor) override;
    bool isActorReady(const ActorHandle& actor) override;
    void setActorName(const ActorHandle& actor, std::string_view key) override;
    void setActorTransform(const ActorHandle& actor, const orlet::dw::Matrix44& transform) override;
    void setActorScale(const ActorHandle& actor, float x, float y, float z) override;
    void setActorColor(const ActorHandle& actor, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::uint8_t alpha) override;
    void setActorVisible(const ActorHandle& actor, bool visible) override;
    void setActorParamA(const ActorHandle& actor, float value) override;
    void setActorParamB(const ActorHandle& actor, float value) override;
    void setActorParamC(const ActorHandle& actor, float value) override;
    void playActorAnimation(const ActorHandle& actor, std::string_view label,
                            const AnimationPlaySettings& settings) override;

    EffectHandle createEffect(const VfxHandle& effect, void* pointer, int number) override;
    void destroyEffect(const EffectHandle& effect) override;
    void setEffectTransform(const EffectHandle& effect, const orlet::dw::Matrix44& transform) override;
    void setEffectVisible(const EffectHandle& effect, bool visible) override;
    void setEffectFlag(const EffectHandle& effect, bool on) override;
    void setEffectSpeed(const EffectHandle& effect, float speed) override;
    void setEffectParam(const EffectHandle& effect, float value) override;
    void restartEffect(const EffectHandle& effect) override;
    // 1 while the instance plays (shown with its play flag on), else 0.
    int queryEffect(const EffectHandle& effect) override;

    // The look-at view of the last camera; the identity before one is set.
    orlet::dw::Matrix44 getViewMatrix() override { return view_; }
    void setViewport(const EngineViewport& viewport) override;
    void setCamera(const Vector3& eye, const Vector3& target, const Vector3& up, float fieldOfView, float nearClip,
                   float farClip) override;

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const EngineViewport& viewport() const { return viewport_; }

private:
    void record(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int actorReadySteps_;
    GameEngineFileApi fileApi_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::vector<ModelHandle> models_;
    std::vector<AnimationHandle> animations_;
    std::vector<VfxHandle> effects_;
    std::vector<ActorHandle> actors_;
    std::vector<EffectHandle> instances_;
    orlet::dw::Matrix44 view_ = orlet::dw::Matrix44::identity();
    EngineViewport viewport_;
    std::vector<std::string> calls_;
};

} // namespace dravel::fw::gameengine

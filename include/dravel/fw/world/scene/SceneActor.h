#pragma once
// A model actor of the engine world (kind 4): made by the plug-in from a
// model and an animation over a few loading steps, then drawn each frame
// with its colour, scale, visibility and three parameters.
#include <cstdint>
#include <string>

#include "dravel/fw/gameengine/GameEngine.h"
#include "dravel/fw/world/scene/SceneObject.h"

namespace dravel::fw::world::scene {

class SceneActor : public SceneObject {
public:
    SceneActor(World& world, std::string modelName, std::string animationName);
    ~SceneActor() override;

    SceneActor* asActor() override { return this; }
    int typeNumber() const override { return 4; }
    // Stage 0 makes the engine actor, stage 1 waits until the engine has it
    // ready, stage 2 answers 1.
    int loadStep() override;
    bool isReady() const override;
    void draw() override;
    // Also names the engine actor.
    void setKey(const orlet::OlQID& key) override;
    void setVisible(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }

    // Radians about y of the right column: −atan2(z, x).
    virtual float heading() const;
    // Turns the actor about y towards `point`; nothing when the point is
    // closer than 0.1 on the ground or either direction looks straight back.
    virtual void faceToward(const Vector4& point);
    virtual void setParamC(float value) { paramC_ = value; }
    virtual void setParamA(float value) { paramA_ = value; }
    virtual float getParamA() const { return paramA_; }
    virtual void setParamB(float value) { paramB_ = value; }
    virtual void setColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    virtual void setScale(const Vector4& scale) { scale_ = scale; }
    virtual void setUniformScale(float scale) { scale_ = {scale, scale, scale, 1.0f}; }

    // The engine's animation "anm000_00" with the five settings.
    void playAnimation(const AnimationPlaySettings& settings);

private:
    IGameEngine* engine() const;

    ActorHandle actor_;
    Vector4 scale_{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<std::uint8_t, 4> color_{255, 255, 255, 255};
    float paramA_ = 1.0f;
    float paramB_ = 1.0f;
    float paramC_ = 1.0f;
    std::string modelName_;
    std::string animationName_;
    bool visible_ = false;
    int loadStage_ = 0;
};

} // namespace dravel::fw::world::scene

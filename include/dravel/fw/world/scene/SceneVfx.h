#pragma once
// A visual effect of the engine world (kind 5): an instance of a loaded
// effect, drawn each frame with its scale, visibility, play flag, speed and
// parameter; it may follow the view.
#include <string>

#include "dravel/fw/gameengine/GameEngine.h"
#include "dravel/fw/world/scene/SceneObject.h"

namespace dravel::fw::world::scene {

class SceneVfx : public SceneObject {
public:
    // `createPointer` and `createNumber` go to the plug-in with the instance.
    SceneVfx(World& world, std::string effectName, void* createPointer, int createNumber);
    ~SceneVfx() override;

    SceneVfx* asVfx() override { return this; }
    int typeNumber() const override { return 5; }
    // Makes the instance when the engine knows the effect; ready either way.
    int loadStep() override;
    void draw() override;
    void setVisible(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }

    virtual void setPlayFlag(bool on) { playFlag_ = on; }
    virtual bool getPlayFlag() const { return playFlag_; }
    virtual bool getFollowView() const { return followView_; }
    virtual void setFollowView(bool on) { followView_ = on; }
    virtual void restart();
    // The plug-in's answer; 0 without an instance.
    virtual int query();

private:
    IGameEngine* engine() const;

    EffectHandle effect_;
    float paramValue_ = 1.0f;
    Vector3 effectScale_{1.0f, 1.0f, 1.0f};
    std::string effectName_;
    void* createPointer_ = nullptr;
    int createNumber_ = 0;
    bool visible_ = false;
    bool playFlag_ = false;
    bool followView_ = false;
};

} // namespace dravel::fw::world::scene

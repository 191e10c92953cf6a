#pragma once
// The objects of the engine world: cameras, model actors and visual effects.
// Each has a unique key, a transform (columns right, up, forward, position),
// a speed and an optional sound; its container list links it through its
// ListNode. The kinds hand their engine handles and settings to the
// game-engine plug-in when the object factory updates and draws them.
#include <array>
#include <memory>
#include <string>

#include "dravel/fw/media/SoundResource.h"
#include "dravel/fw/util/ListNode.h"
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"

namespace tvn::sound {
class SoundObject;
}

namespace dravel::fw::world {
class World;
}

namespace dravel::fw::world::scene {

using Vector4 = std::array<float, 4>;

class SceneActor;
class SceneCamera;
class SceneVfx;

class SceneObject : public util::ListNode<SceneObject>, public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    explicit SceneObject(World& world);
    virtual ~SceneObject();

    virtual void draw() {}
    // One step of loading; 1 once the object is ready.
    virtual int loadStep() = 0;
    // A playing sound takes the new speed as well.
    virtual void setSpeed(float speed);
    virtual float getSpeed() const { return speed_; }
    virtual void setKey(const orlet::OlQID& key) { key_ = key; }
    virtual bool matchKey(const orlet::OlQID& key) const { return key_ == key; }
    virtual orlet::OlQID getKey() const { return key_; }
    virtual const orlet::OlQID& keyRef() const { return key_; }
    virtual orlet::dw::Matrix44 getTransform() const { return transform_; }
    virtual orlet::dw::Matrix44& transformRef() { return transform_; }
    virtual void setTransform(const orlet::dw::Matrix44& transform) { transform_ = transform; }
    virtual Vector4 getPosition() const;
    // The position column, read and written in place.
    virtual float* positionRef() { return &transform_.m[12]; }
    virtual void setPosition(const Vector4& position);
    virtual void setVisible(bool /*visible*/) {}
    virtual bool isVisible() const { return false; }
    virtual SceneActor* asActor() { return nullptr; }
    virtual SceneCamera* asCamera() { return nullptr; }
    virtual SceneVfx* asVfx() { return nullptr; }
    // 1 to 3 cameras, 4 actors, 5 effects.
    virtual int typeNumber() const = 0;
    virtual void update(float /*dt*/) {}
    virtual bool isReady() const { return true; }
    // Nothing while the engine is suspended. A sound playing before is
    // released, not stopped: it plays on by itself.
    virtual void playSound(const tvn::sound::SoundResourceId& id, tvn::sound::SoundCategory category,
                           std::int32_t layer);
    virtual void stopSound();

    const std::shared_ptr<tvn::sound::SoundObject>& sound() const { return sound_; }

protected:
    World& world() const { return world_; }

private:
    orlet::OlQID key_;
    orlet::dw::Matrix44 transform_ = orlet::dw::Matrix44::identity();
    float speed_ = 1.0f;
    bool soundLog_ = false;
    World& world_;
    std::shared_ptr<tvn::sound::SoundObject> sound_;
};

// The sound log's name of a category: "NA", "SE", "ENV", "MOVIE", "BGM",
// "VOICE", any other n as "category(n)".
std::string soundCategoryText(tvn::sound::SoundCategory category);

} // namespace dravel::fw::world::scene

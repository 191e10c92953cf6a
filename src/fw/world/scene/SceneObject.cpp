/*
 * Provides what scene objects share: a transform with its position, a speed, and one tracked
 * sound. The speed set here also applies to the sound, both when it starts and when the speed
 * changes later. playSound keeps a shared reference in sound_, through which setSpeed and
 * stopSound reach the sound afterwards.
 */
#include "dravel/fw/world/scene/SceneObject.h"

#include <string>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "fw/util/RootFrameSwitches.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::world::scene {
namespace {

// Played as a scene sound always is: file loops honoured, no voice ducking.
constexpr std::uint32_t kScenePlayFlags = tvn::sound::kPlayFileLoop | tvn::sound::kPlayNoDucking;

} // namespace

std::string soundCategoryText(tvn::sound::SoundCategory category)
{
    // Indexed by the category's value, so the order must follow the enum. Value 1 gives "SE",
    // while 9 is out of range and gives "category(9)".
    static constexpr const char* kNames[] = {"NA", "SE", "ENV", "MOVIE", "BGM", "VOICE"};
    if (category >= 0 && category < static_cast<int>(std::size(kNames))) {
        return kNames[category];
    }
    return "category(" + std::to_string(category) + ")";
}

SceneObject::SceneObject(World& world)
    : soundLog_(util::DravelConfig::getAppBool("sound_play_log", false)), world_(world)
{
}

SceneObject::~SceneObject() = default;

void SceneObject::setSpeed(float speed)
{
    // The sound is told only of a real change; playSound gives a new sound the current speed
    // itself.
    if (speed != speed_ && sound_) {
        sound_->setSpeed(speed);
    }
    speed_ = speed;
}

Vector4 SceneObject::getPosition() const
{
    return {transform_.m[12], transform_.m[13], transform_.m[14], transform_.m[15]};
}

// Writes the fourth component as well, so position needs a 1 there to keep the transform valid for
// points.
void SceneObject::setPosition(const Vector4& position)
{
    for (int i = 0; i < 4; ++i) {
        transform_.m[12 + i] = position[i];
    }
}

// Creates and starts a sound. Nothing happens while the engine is suspended, without a sound
// manager, or when the sound cannot be created, and sound_ then keeps its earlier value.
void SceneObject::playSound(const tvn::sound::SoundResourceId& id, tvn::sound::SoundCategory category,
                            std::int32_t layer)
{
    tvn::sound::SoundManager* manager = tvn::sound::SoundManager::getInstance();
    if (util::engineSuspendCount() > 0 || manager == nullptr) {
        return;
    }
    std::shared_ptr<tvn::sound::SoundObject> made = manager->create(id, category);
    if (!made) {
        return;
    }
    if (soundLog_) {
        orlet::OlLogger::info("SceneObject: Play sound [%s] path=\"%s\"", soundCategoryText(category).c_str(),
                              id.name.c_str());
    }
    // Layer 0 means no request, and the sound keeps the layer it was created with.
    if (layer != 0) {
        made->setLayer(layer);
    }
    tvn::sound::SoundPlayInfo info;
    info.flags = kScenePlayFlags;
    made->play(info);
    made->setSpeed(speed_);
    // sound_ tracks the newest sound alone, so later speed changes and stopSound act on that one.
    sound_ = std::move(made);
}

void SceneObject::stopSound()
{
    if (sound_) {
        sound_->stop(0.0f);
        sound_.reset();
    }
}

} // namespace dravel::fw::world::scene

/*
 * Gives the caller a handle on one sound, which can be set up before it plays and played again
 * after it ends. Volume, layer, speed and suspension are stored in the object and also passed to
 * the current voice if there is one. Each play() copies the stored settings into a new voice and
 * gives it to the mixer. The mixer is held weakly, so an object can outlive it.
 */
#include "dravel/fw/media/SoundObject.h"

#include <utility>

#include "fw/media/sound/Mixer.h"
#include "fw/media/sound/SoundPreloader.h"
#include "fw/media/sound/Voice.h"

namespace tvn::sound {

SoundObject::SoundObject(std::weak_ptr<Mixer> mixer, SoundResourceId id,
                         std::vector<std::shared_ptr<ISoundResourceProvider>> providers, SoundCategory category,
                         int serial, std::shared_ptr<SoundData> data)
    : mixer_(std::move(mixer)),
      id_(std::move(id)),
      providers_(std::move(providers)),
      category_(category),
      serial_(serial),
      data_(std::move(data))
{
}

// The playback stays with the mixer: dropping the object does not end it.
SoundObject::~SoundObject() = default;

void SoundObject::play(const SoundPlayInfo& info)
{
    // One object has at most one active voice; a play() during that time changes nothing, not even
    // the play info.
    if (voice_ != nullptr && voice_->isActive()) {
        return;
    }
    // Locking keeps the mixer alive until the voice is added. If it has already been destroyed,
    // the call does nothing.
    const std::shared_ptr<Mixer> mixer = mixer_.lock();
    if (mixer == nullptr) {
        return;
    }
    Voice::Setup setup;
    setup.id = id_;
    // Data still loading is streamed from the providers instead.
    if (auto memory = SoundData::memoryProvider(data_)) {
        setup.providers = {std::move(memory)};
    } else {
        setup.providers = providers_;
    }
    setup.category = category_;
    setup.info = info;
    setup.volume = volume_;
    setup.layer = layer_;
    setup.speed = speed_;
    // An object suspended before play() starts its voice paused, and resume() lets it go on.
    setup.paused = suspended_;
    setup.serial = serial_;
    // The previous, ended voice is replaced, so the time queries now speak of the new one.
    voice_ = std::make_shared<Voice>(std::move(setup));
    mixer->add(voice_);
}

void SoundObject::stop(float fade)
{
    if (voice_ != nullptr) {
        voice_->stop(fade);
    }
}

void SoundObject::setVolume(float volume, float fade)
{
    // The value is stored for later voices too, while the fade applies only to the current one.
    volume_ = volume;
    if (voice_ != nullptr) {
        voice_->setVolume(volume, fade);
    }
}

void SoundObject::setLayer(std::int32_t layer)
{
    layer_ = layer;
    if (voice_ != nullptr) {
        voice_->setLayer(layer);
    }
}

void SoundObject::setSpeed(float speed)
{
    speed_ = speed;
    if (voice_ != nullptr) {
        voice_->setSpeed(speed);
    }
}

void SoundObject::suspend(bool fade)
{
    suspended_ = true;
    if (voice_ != nullptr) {
        voice_->setPaused(true, fade);
    }
}

void SoundObject::resume(bool fade)
{
    suspended_ = false;
    if (voice_ != nullptr) {
        voice_->setPaused(false, fade);
    }
}

// An object without preload data counts as having its resource, since it streams from its
// providers; this does not prove that they can find the sound.
bool SoundObject::hasResource() const
{
    return data_ == nullptr || data_->loaded();
}

// Asks whether loading is over, where hasResource() asks whether it gave data. Without preload
// data there is nothing to wait for.
bool SoundObject::isReady() const
{
    return data_ == nullptr || data_->finished();
}

bool SoundObject::isPlaying() const
{
    return voice_ != nullptr && voice_->isActive() && !voice_->isPaused();
}

bool SoundObject::isActive() const
{
    return voice_ != nullptr && voice_->isActive();
}

// Gives 0 before the first play(); after the sound has ended, the last voice is still asked.
float SoundObject::getCurrentPlayingTime() const
{
    return voice_ != nullptr ? voice_->playingTime() : 0.0f;
}

float SoundObject::getFcdTotalTime() const
{
    return voice_ != nullptr ? voice_->totalTime() : 0.0f;
}

} // namespace tvn::sound

#pragma once
// One sound as the caller holds it. Each play starts a playback that the
// sound manager keeps until it ends, so a caller may drop its pointer right
// after play and the sound goes on. Not thread-safe: one thread (the
// caller's) uses an object.
#include <cstdint>
#include <memory>
#include <vector>

#include "dravel/fw/media/SoundResource.h"

namespace tvn::sound {

class Mixer;
class Voice;

// Bits of SoundPlayInfo::flags; other bits are ignored.
// Loop between the file's own loop points when it has them (music files
// carry them; effects and voices have none, so they end).
inline constexpr std::uint32_t kPlayFileLoop = 0x02;
// Loop even when the file has no loop points: the whole sound repeats.
inline constexpr std::uint32_t kPlayLoop = 0x04;
// Voice ducking leaves this sound alone (UI effects stay clear).
inline constexpr std::uint32_t kPlayNoDucking = 0x20;

struct SoundPlayInfo {
    std::uint32_t flags = 0;
    // Seconds of the rise from silence at the start.
    float fadeIn = 0.0f;
    // Seconds of the fall to silence before a sound that does not loop ends.
    float fadeOut = 0.0f;
    // Seconds into the sound where playback begins.
    float startTime = 0.0f;
};

class SoundObject {
public:
    // Made by SoundManager::create.
    SoundObject(std::weak_ptr<Mixer> mixer, SoundResourceId id,
                std::vector<std::shared_ptr<ISoundResourceProvider>> providers, SoundCategory category, int serial);
    ~SoundObject();
    SoundObject(const SoundObject&) = delete;
    SoundObject& operator=(const SoundObject&) = delete;

    // Starts a playback; nothing while one is still active.
    void play(const SoundPlayInfo& info);
    // Fades the playback out over `fade` seconds and ends it; 0 ends it at once.
    void stop(float fade);
    // Moves the sound's volume (0..1) to `volume` over `fade` seconds.
    void setVolume(float volume, float fade);
    // When more sounds play than the manager's channels, the lowest layer
    // (then the oldest) gives way.
    void setLayer(std::int32_t layer);
    // Playback rate, 1 normal; kept within 0.25..4.
    void setSpeed(float speed);
    // Holds (true) or continues (false) the playback where it is.
    void suspend(bool on);
    // Active and not suspended.
    bool isPlaying() const;
    // Played and not ended yet (a suspended or fading sound is active).
    bool isActive() const;
    // Seconds into the sound at the playback's position; 0 before play.
    float getCurrentPlayingTime() const;

private:
    std::weak_ptr<Mixer> mixer_;
    SoundResourceId id_;
    std::vector<std::shared_ptr<ISoundResourceProvider>> providers_;
    SoundCategory category_;
    int serial_;
    float volume_ = 1.0f;
    std::int32_t layer_ = 0;
    float speed_ = 1.0f;
    bool suspended_ = false;
    std::shared_ptr<Voice> voice_;
};

} // namespace tvn::sound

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
class SoundData;
class Voice;

// Bits of SoundPlayInfo::flags; other bits are ignored.
// Loop between the file's own loop points when it has them (music files
// carry them; effects and voices have none, so they end).
inline constexpr std::uint32_t kPlayFileLoop = 0x02;
// Loop even when the file has no loop points: the whole sound repeats.
inline constexpr std::uint32_t kPlayLoop = 0x04;
// The same repeat as the story's looping effects ask for it (0x3).
inline constexpr std::uint32_t kPlayRepeat = 0x01;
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
    // The volume of a new sound: at the game's master gain of 2 it plays at
    // full level.
    static constexpr float kDefaultVolume = 0.5f;

    // Made by SoundManager::create; `data` is the sound's copy in memory
    // while it loads (null for a sound read from a provider of its own).
    SoundObject(std::weak_ptr<Mixer> mixer, SoundResourceId id,
                std::vector<std::shared_ptr<ISoundResourceProvider>> providers, SoundCategory category, int serial,
                std::shared_ptr<SoundData> data = nullptr);
    ~SoundObject();
    SoundObject(const SoundObject&) = delete;
    SoundObject& operator=(const SoundObject&) = delete;

    // Starts a playback; nothing while one is still active.
    void play(const SoundPlayInfo& info);
    // Fades the playback out over `fade` seconds and ends it; 0 ends it at once.
    void stop(float fade);
    void stopImmediately() { stop(0.0f); }
    // Moves the sound's volume (0..1) to `volume` over `fade` seconds.
    void setVolume(float volume, float fade);
    // When more sounds play than the manager's channels, the lowest layer
    // (then the oldest) gives way.
    void setLayer(std::int32_t layer);
    // Playback rate, 1 normal; kept within 0.25..4.
    void setSpeed(float speed);
    // Hold and continue the playback where it is; with `fade` the sound
    // falls to (rises from) silence over a fifth of a second.
    void suspend(bool fade);
    void resume(bool fade);
    // The sound's data has been read into memory (a sound from a provider of
    // its own reads it as it plays: always true).
    bool hasResource() const;
    // Reading the data has finished, with or without success.
    bool isReady() const;
    // Active and not suspended.
    bool isPlaying() const;
    // Played and not ended yet (a suspended or fading sound is active).
    bool isActive() const;
    // Seconds into the sound at the playback's position; 0 before play.
    float getCurrentPlayingTime() const;
    // The sound file's length in seconds, known once its playback has
    // opened the file; 0 before.
    float getFcdTotalTime() const;

private:
    std::weak_ptr<Mixer> mixer_;
    SoundResourceId id_;
    std::vector<std::shared_ptr<ISoundResourceProvider>> providers_;
    SoundCategory category_;
    int serial_;
    std::shared_ptr<SoundData> data_;
    float volume_ = kDefaultVolume;
    std::int32_t layer_ = 0;
    float speed_ = 1.0f;
    bool suspended_ = false;
    std::shared_ptr<Voice> voice_;
};

} // namespace tvn::sound

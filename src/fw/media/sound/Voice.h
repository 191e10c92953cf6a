#pragma once
// One playback of a sound. The caller's thread steers it (stop, volume,
// speed, layer, pause) through a small locked request record; the mixer
// thread owns the stream, the resampler and the gain ramps, and mixes the
// playback into each output buffer. The stream is opened on the mixer thread
// at the first buffer, so providers are only ever called from there.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "dravel/fw/media/SoundResource.h"

namespace tvn::sound {

class FcdStream;
class SoundLog;

class Voice {
public:
    struct Setup {
        SoundResourceId id;
        std::vector<std::shared_ptr<ISoundResourceProvider>> providers;
        SoundCategory category = 0;
        SoundPlayInfo info;
        float volume = 1.0f;
        std::int32_t layer = 0;
        float speed = 1.0f;
        bool paused = false;
        int serial = 0;
    };
    // What the mixer hands each voice for one buffer.
    struct MixContext {
        int rate = 0;
        // The master gain (0..2) times the category volume; the product
        // with the sound's own volume is held at 1 at the output.
        float masterVolume = 1.0f;
        float categoryVolume = 1.0f;
        float categorySpeed = 1.0f;
        float duck = 1.0f;
        const SoundLog* log = nullptr;
        SoundManager::PlayCallback playCallback = nullptr;
    };

    explicit Voice(Setup setup);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // The caller's side.
    void stop(float fade);
    void setVolume(float volume, float fade);
    void setLayer(std::int32_t layer);
    void setSpeed(float speed);
    // Holds or continues the playback; with `fade` the sound falls to (or
    // rises from) silence over kPauseFadeSeconds first.
    void setPaused(bool paused, bool fade);
    bool isActive() const { return !ended_; }
    bool isPaused() const;
    float playingTime() const { return playingTime_; }
    // The sound's length in seconds once its stream is open; 0 before.
    float totalTime() const { return totalTime_; }

    // The mixer's side.
    const SoundResourceId& id() const { return setup_.id; }
    SoundCategory category() const { return setup_.category; }
    bool ducked() const { return (setup_.info.flags & kPlayNoDucking) == 0; }
    std::int32_t layer() const;
    // Heard in the mix right now: started, not paused, not ended.
    bool audible() const;
    // Ends the playback at once (channel limit, reset).
    void end() { ended_ = true; }
    // Adds `frames` stereo frames into `mix`; false once the playback ended.
    bool mix(float* mix, int frames, const MixContext& context);

private:
    // A gain moving linearly to its target over a number of output frames.
    struct Ramp {
        float value = 1.0f;
        float target = 1.0f;
        double framesLeft = 0.0;
        void moveTo(float to, double frames);
        void advance(int frames);
    };

    // The id's name for log lines; sounds from a provider of their own have none.
    const char* name() const;
    bool start(const MixContext& context);
    int resample(float* out, int frames, double step);
    int refill();
    float endFade() const;
    void finish();

    Setup setup_;

    // Requests from the caller, under mutex_.
    mutable std::mutex mutex_;
    static constexpr float kPauseFadeSeconds = 0.2f;

    float volumeTarget_;
    float volumeFade_ = 0.0f;
    unsigned volumeRequest_ = 0;
    float stopFade_ = 0.0f;
    bool stopRequested_ = false;
    float speed_;
    std::int32_t layer_;
    bool paused_;
    bool pauseFade_ = false;

    std::atomic<bool> ended_{false};
    std::atomic<bool> started_{false};
    std::atomic<float> playingTime_{0.0f};
    std::atomic<float> totalTime_{0.0f};

    // The mixer thread's own.
    std::unique_ptr<FcdStream> stream_;
    std::vector<float> source_;
    std::size_t sourceFrames_ = 0;
    double position_ = 0.0;   // read position in source_, in frames
    double trackFrame_ = 0.0; // position in the sound, in its frames
    int sourceRate_ = 0;
    bool loops_ = false;
    bool stopping_ = false;
    unsigned volumeSeen_ = 0;
    Ramp volume_;
    Ramp fader_;
    // 1 while running, 0 while held; a held sound mixes until it reaches 0.
    Ramp pause_;
    bool pauseSeen_ = false;
    float lastGain_ = 0.0f;
    std::vector<float> scratch_;
};

} // namespace tvn::sound

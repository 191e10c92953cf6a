#pragma once
// Mixes the playing voices into output buffers on the mixer thread. Voices
// arrive from the callers' threads through a locked hand-over list; the
// category volumes, ducking, channel limit and play callback are atomics the
// main thread sets at any time.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundResource.h"

namespace tvn::sound {

class SoundLog;
class Voice;

class Mixer {
public:
    // `channels`: how many voices may play at once.
    Mixer(const SoundLog& log, int channels);
    ~Mixer();

    // Set before the mixer thread starts.
    void setSampleRate(int rate) { rate_ = rate; }
    int sampleRate() const { return rate_; }

    // Any thread. While no output runs the mixer is closed: a voice added
    // then ends at once instead of waiting for a mix that never comes.
    void setOpen(bool open);
    void add(std::shared_ptr<Voice> voice);
    void endAll();
    void setCategoryVolume(SoundCategory category, float volume);
    float categoryVolume(SoundCategory category) const;
    void setDucking(bool on, float rate);
    // A gain over every category, 0..2 (see SoundManager::setMasterVolume).
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    void setCategorySpeed(SoundCategory category, float speed);
    float categorySpeed(SoundCategory category) const;
    // Visits the admitted voices (oldest first), then those still waiting
    // (`pending` true); for SoundManager::dump.
    template <class Visit>
    void forEachVoice(Visit visit)
    {
        std::lock_guard lock(listMutex_);
        for (const auto& voice : voices_) visit(*voice, false);
        for (const auto& voice : pending_) visit(*voice, true);
    }
    void setHalfChannels(bool on) { halfChannels_ = on; }
    bool halfChannels() const { return halfChannels_; }
    void setPlayCallback(SoundManager::PlayCallback callback) { playCallback_ = callback; }

    // The mixer thread: `frames` stereo frames of every voice into `out`.
    void mix(float* out, int frames);

private:
    void admit();

    const SoundLog& log_;
    const int channels_;
    std::atomic<int> rate_{0};
    std::atomic<bool> halfChannels_{false};
    std::array<std::atomic<float>, kSoundCategoryCount> categoryVolumes_;
    std::array<std::atomic<float>, kSoundCategoryCount> categorySpeeds_;
    std::atomic<float> masterVolume_;
    std::atomic<bool> ducking_{false};
    std::atomic<float> duckRate_{1.0f};
    std::atomic<SoundManager::PlayCallback> playCallback_{nullptr};

    // pending_ is the hand-over list. voices_ (admission order, oldest
    // first) changes only on the mixer thread and only under the lock, so the
    // mixer reads it freely and other threads read it under the lock.
    std::mutex listMutex_;
    std::vector<std::shared_ptr<Voice>> pending_;
    std::vector<std::shared_ptr<Voice>> voices_;
    bool open_ = false;
    float duck_ = 1.0f;
};

} // namespace tvn::sound

#pragma once
// Reads whole sounds into memory on a thread of the library's own, so the
// main thread can ask whether a sound's data is there (SoundObject::
// hasResource) before it plays it, and preload the sounds it will need.
// Sounds of the same name share one copy while anybody holds it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dravel/fw/media/SoundResource.h"

namespace tvn::sound {

class SoundLog;

// One sound's bytes, filled by the preloader's thread.
class SoundData {
public:
    SoundData(SoundResourceId id, std::vector<std::shared_ptr<ISoundResourceProvider>> providers);

    // Finished reading, with data or without.
    bool finished() const { return state_.load(std::memory_order_acquire) != State::Loading; }
    bool loaded() const { return state_.load(std::memory_order_acquire) == State::Loaded; }
    std::size_t size() const { return loaded() ? bytes_.size() : 0; }
    // A provider over the bytes once loaded (keeping `self` alive), else null.
    static std::shared_ptr<ISoundResourceProvider> memoryProvider(const std::shared_ptr<SoundData>& self);

private:
    friend class SoundPreloader;
    enum class State { Loading, Loaded, Failed };

    // The preloader's thread only, before the state leaves Loading.
    void read(const SoundLog& log);

    const SoundResourceId id_;
    const std::vector<std::shared_ptr<ISoundResourceProvider>> providers_;
    std::vector<std::uint8_t> bytes_;
    std::optional<SoundResourceProviderMemory> memory_;
    std::atomic<State> state_{State::Loading};
};

class SoundPreloader {
public:
    // Larger sounds are refused rather than read whole into memory.
    static constexpr std::int32_t kMaxSoundBytes = 128 * 1024 * 1024;

    explicit SoundPreloader(const SoundLog& log);
    ~SoundPreloader();
    SoundPreloader(const SoundPreloader&) = delete;
    SoundPreloader& operator=(const SoundPreloader&) = delete;

    // The data of `id`: the copy somebody still holds, else a new one queued
    // for reading through `providers` (tried in order).
    std::shared_ptr<SoundData> request(const SoundResourceId& id,
                                       const std::vector<std::shared_ptr<ISoundResourceProvider>>& providers);
    // Keeps the data of `id` loaded until release; repeated holds count once.
    void hold(const SoundResourceId& id, const std::vector<std::shared_ptr<ISoundResourceProvider>>& providers);
    void release(const SoundResourceId& id);

    struct Held {
        std::string name;
        bool finished;
        std::size_t size;
    };
    std::vector<Held> held() const;

private:
    void work();

    const SoundLog& log_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<SoundData>> queue_;
    std::map<std::string, std::weak_ptr<SoundData>> known_;
    std::map<std::string, std::shared_ptr<SoundData>> held_;
    bool quit_ = false;
    std::thread worker_;
};

} // namespace tvn::sound

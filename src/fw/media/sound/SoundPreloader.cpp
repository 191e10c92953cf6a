/*
 * Loads whole sounds on one worker thread and shares them by name. request() queues a SoundData
 * that the worker fills through read(), and the state it stores last tells other threads the bytes
 * are ready. The queue and the name map hold weak pointers, so a sound lives only as long as a
 * caller or held_ keeps it. One mutex covers the maps and the queue but is let go during reading.
 */
#include "fw/media/sound/SoundPreloader.h"

#include <algorithm>
#include <utility>

#include "fw/media/sound/SoundLog.h"

namespace tvn::sound {
namespace {

// Bytes asked of a provider per read.
constexpr std::int32_t kReadChunk = 256 * 1024;

} // namespace

SoundData::SoundData(SoundResourceId id, std::vector<std::shared_ptr<ISoundResourceProvider>> providers)
    : id_(std::move(id)), providers_(std::move(providers))
{
}

std::shared_ptr<ISoundResourceProvider> SoundData::memoryProvider(const std::shared_ptr<SoundData>& self)
{
    if (self == nullptr || !self->loaded()) {
        return nullptr;
    }
    // The pointer shares ownership of the whole SoundData while pointing at its memory_ member, so
    // the bytes outlive every user of the provider.
    return std::shared_ptr<ISoundResourceProvider>(self, &*self->memory_);
}

void SoundData::read(const SoundLog& log)
{
    const char* name = id_.name.c_str();
    bool found = false;
    for (const auto& provider : providers_) {
        const std::int32_t size = provider != nullptr ? provider->getSize(id_) : -1;
        if (size < 0) {
            continue;
        }
        // The first provider that reports a size decides the outcome: an oversized or broken read
        // fails the sound instead of trying the next one.
        found = true;
        if (size > SoundPreloader::kMaxSoundBytes) {
            log.line("tvn::sound: %s: %d bytes is over the limit", name, size);
            break;
        }
        bytes_.resize(std::size_t(size));
        std::int32_t done = 0;
        // Short reads are fine and simply continue: 600000 bytes may come as 262144, 262144 and
        // 75712. A result of 0 or less ends the loop, and the count check below then fails the
        // sound.
        while (done < size) {
            const std::int32_t got =
                provider->readData(id_, done, bytes_.data() + done, std::min(kReadChunk, size - done));
            if (got <= 0) {
                break;
            }
            done += got;
        }
        if (done != size) {
            log.line("tvn::sound: %s: read %d of %d bytes", name, done, size);
            break;
        }
        memory_.emplace(bytes_.data(), bytes_.size(), false);
        // Stored last: the release pairs with the acquire in loaded(), so whoever sees Loaded also
        // sees bytes_ and memory_ complete.
        state_.store(State::Loaded, std::memory_order_release);
        return;
    }
    if (!found) {
        log.line("tvn::sound: %s: no provider has it", name);
    }
    bytes_.clear();
    state_.store(State::Failed, std::memory_order_release);
}

// The worker starts inside this initialiser; worker_ is declared last so that the mutex, queue and
// flag it uses already exist.
SoundPreloader::SoundPreloader(const SoundLog& log) : log_(log), worker_([this] { work(); }) {}

SoundPreloader::~SoundPreloader()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the worker cannot miss it between its test and its wait. The join
        // lets a running read finish; sounds still queued stay unread.
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

std::shared_ptr<SoundData> SoundPreloader::request(
    const SoundResourceId& id, const std::vector<std::shared_ptr<ISoundResourceProvider>>& providers)
{
    std::lock_guard lock(mutex_);
    // While a copy is alive the new `providers` are ignored, and a failed sound is returned again
    // rather than read again.
    if (auto known = known_[id.name].lock()) {
        return known;
    }
    auto data = std::make_shared<SoundData>(id, providers);
    known_[id.name] = data;
    queue_.push_back(data);
    wake_.notify_one();
    return data;
}

void SoundPreloader::hold(const SoundResourceId& id,
                          const std::vector<std::shared_ptr<ISoundResourceProvider>>& providers)
{
    // request() locks the same non-recursive mutex, so it has to return before the lock is taken
    // here.
    auto data = request(id, providers);
    std::lock_guard lock(mutex_);
    held_[id.name] = std::move(data);
}

void SoundPreloader::release(const SoundResourceId& id)
{
    std::shared_ptr<SoundData> dropped;
    {
        std::lock_guard lock(mutex_);
        if (const auto it = held_.find(id.name); it != held_.end()) {
            dropped = std::move(it->second);
            held_.erase(it);
        }
    }
    // The bytes (when nobody else holds them) are freed outside the lock.
}

std::vector<SoundPreloader::Held> SoundPreloader::held() const
{
    std::lock_guard lock(mutex_);
    std::vector<Held> out;
    for (const auto& [name, data] : held_) {
        // A failed sound shows as finished with size 0.
        out.push_back({name, data->finished(), data->size()});
    }
    return out;
}

void SoundPreloader::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (quit_) {
            return;
        }
        std::shared_ptr<SoundData> data = queue_.front().lock();
        queue_.pop_front();
        // Clears out names whose data is gone, which would otherwise pile up in the map.
        std::erase_if(known_, [](const auto& entry) { return entry.second.expired(); });
        if (data == nullptr) {
            continue;
        }
        // Unlocked while reading, so callers of request() and hold() do not wait for the provider.
        lock.unlock();
        data->read(log_);
        // Let go before locking again: if this was the last owner, the bytes are freed outside the
        // lock.
        data.reset();
        lock.lock();
    }
}

} // namespace tvn::sound

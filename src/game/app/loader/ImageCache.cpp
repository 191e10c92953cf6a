#include "game/app/loader/ImageCache.h"

#include <cstring>

#include "dravel/fw/util/LogOutput.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::loader {

std::shared_ptr<FileImage> FileImageLoader::findCached(const char* name, std::int32_t flags)
{
    const std::lock_guard<std::mutex> guard(lock_);
    for (Entry& entry : entries_) {
        if (entry.flags == flags && std::strcmp(entry.image->name, name) == 0) {
            MIREL_LOG_INFO("Using cached %s", name);
            entry.image->idleMs = 0;
            return entry.image;
        }
    }
    return nullptr;
}

void FileImageLoader::insert(const std::shared_ptr<FileImage>& image, std::int32_t flags)
{
    const std::lock_guard<std::mutex> guard(lock_);
    bytes_ += static_cast<std::uint64_t>(image->size);
    entries_.push_back(Entry{image, flags});
    ++count_;
}

void FileImageLoader::trim(float dt)
{
    const std::lock_guard<std::mutex> guard(lock_);
    const auto elapsedMs = static_cast<std::int64_t>(dt * 1000.0f);
    auto candidate = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // Only images nobody else holds age; the count is a snapshot, and an
        // image picked up right after stays alive through its new holder.
        if (it->image.use_count() != 1) {
            continue;
        }
        it->image->idleMs += elapsedMs;
        if (candidate == entries_.end() || it->image->idleMs > candidate->image->idleMs) {
            candidate = it;
        }
    }
    if (bytes_ > limit_ && candidate != entries_.end()) {
        bytes_ -= static_cast<std::uint64_t>(candidate->image->size);
        entries_.erase(candidate);
        --count_;
    }
    const auto megabytes = static_cast<unsigned>(((bytes_ + 1023) / 1024 + 1023) / 1024);
    dravel::fw::debugStringPrintfMode1("LOADER CACHE:%uMB<%d>", megabytes, count_);
}

void FileImageLoader::clearCache()
{
    MIREL_LOG_DEBUG("<FileImageLoader::clearCache>");
    const std::lock_guard<std::mutex> guard(lock_);
    entries_.clear();
    count_ = 0;
    bytes_ = 0;
}

std::uint64_t FileImageLoader::bytes() const
{
    const std::lock_guard<std::mutex> guard(lock_);
    return bytes_;
}

std::int32_t FileImageLoader::count() const
{
    const std::lock_guard<std::mutex> guard(lock_);
    return count_;
}

} // namespace mirel::app::loader

/*
 * Keeps loaded images in a list ordered by last use: findCached moves a hit to the back and insert
 * appends there. evictOverLimit walks from the front and drops images that the cache alone holds,
 * so bytes_ can stay above limit_ while callers hold theirs. lock_ guards the list and both
 * totals, which have to change together.
 */
#include "game/app/loader/ImageCache.h"

#include <cstring>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/util/LogOutput.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::loader {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

std::uint64_t configuredLimitBytes()
{
    const std::int32_t mib =
        dravel::fw::util::DravelConfig::getAppInt(FileImageLoader::kLimitSetting, FileImageLoader::kDefaultLimitMiB);
    // A setting of 0 or less falls back to 64 MiB, which is 67108864 bytes.
    return static_cast<std::uint64_t>(mib > 0 ? mib : FileImageLoader::kDefaultLimitMiB) * kMiB;
}

} // namespace

FileImageLoader::FileImageLoader() : limit_(configuredLimitBytes()) {}

std::shared_ptr<FileImage> FileImageLoader::findCached(const char* name, std::int32_t flags)
{
    const std::lock_guard<std::mutex> guard(lock_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->flags == flags && std::strcmp(it->image->name, name) == 0) {
            MIREL_LOG_INFO("Using cached %s", name);
            // Relinks the node at the back without copying it, which is why back() is the hit
            // afterwards.
            entries_.splice(entries_.end(), entries_, it);
            return entries_.back().image;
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
    // The caller's own pointer keeps the new image's use count above 1, so an image larger than
    // the whole limit still survives its own insert.
    evictOverLimit();
}

void FileImageLoader::evictOverLimit()
{
    for (auto it = entries_.begin(); it != entries_.end() && bytes_ > limit_;) {
        // The count is a snapshot: an image picked up right after stays
        // alive through its new holder.
        if (it->image.use_count() != 1) {
            ++it;
            continue;
        }
        bytes_ -= static_cast<std::uint64_t>(it->image->size);
        it = entries_.erase(it);
        --count_;
    }
}

void FileImageLoader::trim()
{
    const std::lock_guard<std::mutex> guard(lock_);
    evictOverLimit();
    // Rounds up to KiB and then to MiB, so a single cached byte already shows as 1 MB.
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

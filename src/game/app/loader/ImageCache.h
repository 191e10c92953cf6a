#pragma once
// The loader's image cache: images built from pack data, kept by name and
// load flags so that a later load of the same pair is served without reading
// and decoding again. The cache holds at most its limit in bytes of images
// that nobody else holds: past it, the least recently used of those go, at
// each insert and at each trim. An image still held by a caller stays
// whatever it costs; it leaves once its holder lets go.
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "game/app/loader/FileImage.h"

namespace mirel::app::loader {

class FileImageLoader {
public:
    // The setting of the game's section that sets the limit, in MiB, and its
    // default: a few full-screen pictures at 1920 x 1080 (8 MiB each).
    static constexpr const char* kLimitSetting = "picture_cache_mib";
    static constexpr std::int32_t kDefaultLimitMiB = 64;

    // The limit from the setting (its default when unset or not positive).
    FileImageLoader();
    explicit FileImageLoader(std::uint64_t limitBytes) : limit_(limitBytes) {}
    ~FileImageLoader() = default;
    FileImageLoader(const FileImageLoader&) = delete;
    FileImageLoader& operator=(const FileImageLoader&) = delete;

    // The cached image of the command's `resname` and `flags`, else the
    // creator's image (called as creator(command), without the cache lock),
    // which is then cached. Empty when the creator fails.
    // `Command` is the loader's load command (fields `resname`, `flags`).
    template <class Command, class Creator>
    std::shared_ptr<FileImage> getOrCreate(const Command& command, Creator&& creator)
    {
        if (std::shared_ptr<FileImage> cached = findCached(command.resname, command.flags)) {
            return cached;
        }
        std::shared_ptr<FileImage> image = creator(command);
        if (image) {
            insert(image, command.flags);
        }
        return image;
    }

    // Gives back what is over the limit (images let go of since the last
    // insert) and shows the cache size on the debug display. Once a frame.
    void trim();

    // Drops the cache's share of every image.
    void clearCache();

    std::uint64_t bytes() const;
    std::int32_t count() const;
    std::uint64_t limitBytes() const { return limit_; }

private:
    struct Entry {
        std::shared_ptr<FileImage> image;
        std::int32_t flags;
    };

    std::shared_ptr<FileImage> findCached(const char* name, std::int32_t flags);
    void insert(const std::shared_ptr<FileImage>& image, std::int32_t flags);
    // Under the lock: drops the least recently used unheld images while the
    // cache is over its limit.
    void evictOverLimit();

    mutable std::mutex lock_;
    // Least recently used first.
    std::list<Entry> entries_;
    std::int32_t count_ = 0;
    const std::uint64_t limit_;
    std::uint64_t bytes_ = 0;
};

} // namespace mirel::app::loader

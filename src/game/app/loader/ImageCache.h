#pragma once
// The loader's image cache: images built from pack data, kept by name and
// load flags so that a later load of the same pair is served without reading
// and decoding again. Images that nobody else holds age; while the cached
// bytes exceed the limit, each trim evicts the one idle longest.
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "game/app/loader/FileImage.h"

namespace mirel::app::loader {

class FileImageLoader {
public:
    // Soft limit: eviction happens only in trim, one image per call.
    static constexpr std::uint64_t kLimitBytes = 536870912; // 512 MiB

    FileImageLoader() = default;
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

    // Ages the images held by the cache alone by `dt` seconds and, while over
    // the limit, evicts the one idle longest (at most one per call). Shows the
    // cache size on the debug display.
    void trim(float dt);

    // Drops the cache's share of every image.
    void clearCache();

    std::uint64_t bytes() const;
    std::int32_t count() const;

private:
    struct Entry {
        std::shared_ptr<FileImage> image;
        std::int32_t flags;
    };

    std::shared_ptr<FileImage> findCached(const char* name, std::int32_t flags);
    void insert(const std::shared_ptr<FileImage>& image, std::int32_t flags);

    mutable std::mutex lock_;
    std::list<Entry> entries_;
    std::int32_t count_ = 0;
    const std::uint64_t limit_ = kLimitBytes;
    std::uint64_t bytes_ = 0;
};

} // namespace mirel::app::loader

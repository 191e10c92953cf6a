#pragma once
// A source of movie file data for the media library's movie player: the
// game loader serves it from its packs, and the loader stream table
// (MovieStreams.h) forwards the player's file calls to it.
#include <cstddef>
#include <cstdint>

namespace mirel::app::media {

class IMovieFile {
public:
    // A handle for the file, 0 when it cannot be opened.
    virtual std::intptr_t open(const char* name) = 0;
    // Reads elementSize × count bytes: the bytes read, 0 at the end or for a
    // closed handle, negative when the data cannot be had.
    virtual std::int64_t read(void* buffer, std::size_t elementSize, std::size_t count, std::intptr_t handle) = 0;
    // origin 0 start, 1 current, 2 end: the new position.
    virtual std::int64_t seek(std::intptr_t handle, std::int32_t offset, std::int32_t origin) = 0;
    // Frees the handle; 0.
    virtual std::int32_t close(std::intptr_t handle) = 0;
    virtual std::int64_t tell(std::intptr_t handle) = 0;
    virtual ~IMovieFile() = default;
};

} // namespace mirel::app::media

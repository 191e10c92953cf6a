#pragma once
// One movie file opened through the host's file table; the only way the
// movie library touches a file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dravel/fw/media/MovieManager.h"

namespace tvn::movie {

class MovieFile {
public:
    // Null when the table lacks open, read or close, or open gives no handle.
    static std::unique_ptr<MovieFile> open(const MovieFileCallbacks& callbacks, const std::string& path);
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // Up to `size` bytes: the count read, 0 at the end, negative on an
    // error. A table that claims more than was asked for is an error.
    std::int64_t read(void* buffer, std::size_t size);

private:
    MovieFile(const MovieFileCallbacks& callbacks, std::intptr_t handle) : callbacks_(callbacks), handle_(handle) {}

    MovieFileCallbacks callbacks_;
    std::intptr_t handle_;
};

} // namespace tvn::movie

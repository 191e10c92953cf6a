/*
 * Opens a file through the host's callbacks, keeps a copy of them beside the handle, and closes
 * the handle on destruction.
 */
#include "fw/media/movie/MovieFile.h"

namespace tvn::movie {

std::unique_ptr<MovieFile> MovieFile::open(const MovieFileCallbacks& callbacks, const std::string& path)
{
    if (callbacks.open == nullptr || callbacks.read == nullptr || callbacks.close == nullptr) {
        return nullptr;
    }
    const std::intptr_t handle = callbacks.open(path.c_str());
    if (handle == 0) {
        return nullptr;
    }
    return std::unique_ptr<MovieFile>(new MovieFile(callbacks, handle));
}

MovieFile::~MovieFile()
{
    callbacks_.close(handle_);
}

std::int64_t MovieFile::read(void* buffer, std::size_t size)
{
    const std::int64_t count = callbacks_.read(buffer, 1, size, handle_);
    // Passed on, too large a count would make the Ogg sync state accept bytes that its buffer
    // never received.
    if (count > static_cast<std::int64_t>(size)) {
        return -1;
    }
    return count;
}

} // namespace tvn::movie

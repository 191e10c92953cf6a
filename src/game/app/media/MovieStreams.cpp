/*
 * Adapts the game loader to the plain function table a movie player calls. Each function looks the
 * loader up anew, so no loader pointer is kept between calls and a loader that goes away in
 * mid-movie turns into an error result. The handle that open returns is what the other four pass
 * back to the loader.
 */
#include "game/app/media/MovieStreams.h"

#include <cstdint>
#include <memory>

#include "dravel/fw/media/MediaManager.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::media {
namespace {

// Negative, so it differs from a read of zero elements and from position 0.
constexpr std::int64_t kNoLoader = -1;

// The shared pointer keeps the loader alive while the player is inside it,
// even when the game frame drops it meanwhile.
std::int64_t loaderRead(void* buffer, std::size_t elementSize, std::size_t count, std::intptr_t handle)
{
    const std::shared_ptr<loader::Loader> instance = loader::Loader::getInstance();
    return instance ? instance->read(buffer, elementSize, count, handle) : kNoLoader;
}

std::int64_t loaderSeek(std::intptr_t handle, std::int32_t offset, std::int32_t origin)
{
    const std::shared_ptr<loader::Loader> instance = loader::Loader::getInstance();
    return instance ? instance->seek(handle, offset, origin) : kNoLoader;
}

std::intptr_t loaderOpen(const char* name)
{
    const std::shared_ptr<loader::Loader> instance = loader::Loader::getInstance();
    // A null name is answered like a missing loader, with 0, and does not reach the loader.
    return instance && name != nullptr ? instance->open(name) : 0;
}

std::int32_t loaderClose(std::intptr_t handle)
{
    const std::shared_ptr<loader::Loader> instance = loader::Loader::getInstance();
    return instance ? instance->close(handle) : 0;
}

std::int64_t loaderTell(std::intptr_t handle)
{
    const std::shared_ptr<loader::Loader> instance = loader::Loader::getInstance();
    return instance ? instance->tell(handle) : kNoLoader;
}

} // namespace

const tvn::movie::MovieFileCallbacks& fileMovieStreams = dravel::fw::media::MediaManager::fileCallbacks();
// constinit guarantees that this table is filled before any dynamic initialization runs.
constinit const tvn::movie::MovieFileCallbacks loaderMovieStreams{loaderRead, loaderSeek, loaderOpen, loaderClose,
                                                                  loaderTell};

} // namespace mirel::app::media

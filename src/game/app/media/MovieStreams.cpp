#include "game/app/media/MovieStreams.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::media {
namespace {

namespace file = dravel::fw::util::FileUtil;

constexpr std::uint32_t kOpenMode = 0700;
constexpr std::int32_t kCurrent = 1;
constexpr std::int64_t kNoLoader = -1;

bool isDescriptor(std::intptr_t handle)
{
    return handle >= 0 && handle <= std::numeric_limits<std::int32_t>::max();
}

std::int64_t fileRead(void* buffer, std::size_t elementSize, std::size_t count, std::intptr_t handle)
{
    if (!isDescriptor(handle)) {
        return 0;
    }
    return file::read(static_cast<std::int32_t>(handle), buffer, elementSize * count);
}

std::int64_t fileSeek(std::intptr_t handle, std::int32_t offset, std::int32_t origin)
{
    if (!isDescriptor(handle)) {
        return 0;
    }
    return file::lseek(static_cast<std::int32_t>(handle), offset, origin);
}

std::intptr_t fileOpen(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    const std::int32_t descriptor = file::open(name, dravel::fw::util::FileControl::kRead, kOpenMode);
    return descriptor < 0 ? 0 : descriptor;
}

std::int32_t fileClose(std::intptr_t handle)
{
    if (isDescriptor(handle)) {
        file::close(static_cast<std::int32_t>(handle));
    }
    return 0;
}

std::int64_t fileTell(std::intptr_t handle)
{
    if (!isDescriptor(handle)) {
        return 0;
    }
    return file::lseek(static_cast<std::int32_t>(handle), 0, kCurrent);
}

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

constinit const tvn::movie::MovieFileCallbacks fileMovieStreams{fileRead, fileSeek, fileOpen, fileClose, fileTell};
constinit const tvn::movie::MovieFileCallbacks loaderMovieStreams{loaderRead, loaderSeek, loaderOpen, loaderClose,
                                                                  loaderTell};

} // namespace mirel::app::media

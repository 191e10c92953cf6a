/*
 * Routes the sound library's file access through the engine's file utilities, by filling a table
 * of callbacks and handing it to the sound manager. The manager must exist before this runs,
 * because the table is a local that is dropped when there is none.
 */
#include "dravel/fw/media/SoundFileCallbacks.h"

#include <string_view>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::media {
namespace {

// The library's paths are C strings; a null one names no file.
std::string_view pathOf(const char* path)
{
    // Building a string_view from a null pointer is undefined, so null becomes an empty view
    // first.
    return path != nullptr ? std::string_view(path) : std::string_view();
}

} // namespace

void installSoundFileCallbacks()
{
    namespace file = util::FileUtil;
    tvn::sound::FileCallbacks callbacks;
    callbacks.lseek64 = [](std::int32_t descriptor, std::int64_t offset, int origin) {
        return file::lseek(descriptor, offset, origin);
    };
    callbacks.open = [](const char* path, int flags, std::uint32_t mode) {
        return file::openWithSystemFlags(path, flags, mode);
    };
    callbacks.read = [](std::int32_t descriptor, void* buffer, std::size_t count) {
        return file::read(descriptor, buffer, count);
    };
    callbacks.write = [](std::int32_t descriptor, const void* data, std::size_t count) {
        return file::write(descriptor, data, count);
    };
    // The library expects a result, so each close reports 0, whatever happened inside
    // file::close().
    callbacks.close = [](std::int32_t descriptor) -> std::int32_t {
        file::close(descriptor);
        return 0;
    };
    callbacks.chmod = [](const char* path, std::uint32_t mode) { return file::chmod(pathOf(path), mode); };
    callbacks.rename = [](const char* oldPath, const char* newPath) {
        return file::rename(pathOf(oldPath), pathOf(newPath));
    };
    callbacks.unlink = [](const char* path) { return file::unlink(pathOf(path)); };
    // A manager created later does not get this table by itself; the function has to be called
    // again.
    if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
        sound->setFileCallbacks(callbacks);
    }
}

} // namespace dravel::fw::media

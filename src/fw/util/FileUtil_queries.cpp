// FileUtil queries (local storage first, then the packs) and the operations
// that pass straight to the file control layer.
#include "FileUtil_local.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::util::FileUtil {

bool exists(std::string_view path)
{
    if (!isIgnoredLocalStoragePath(path)) {
        // Existence is tested by opening for reading, so a local file that cannot be opened falls
        // through to the packs. The result is a raw system descriptor without a slot, hence
        // localClose rather than close.
        const std::int32_t fd = FileControl::open(path, FileControl::kRead, kReadMode);
        if (fd >= 0) {
            detail::localClose(fd);
            return true;
        }
    }
    return detail::packHolds(path);
}

std::int32_t getFileSize(std::string_view path)
{
    if (!isIgnoredLocalStoragePath(path)) {
        const std::int32_t size = FileControl::getFileSize(path);
        // Zero is a real answer: an empty local file hides a packed file of the same name.
        if (size >= 0) return size;
    }
    return detail::packFileSize(path);
}

std::int64_t getModifiedTime(std::string_view path)
{
    if (!isIgnoredLocalStoragePath(path)) {
        const std::int64_t time = FileControl::getModifiedTime(path);
        // Zero or less counts as no local answer here, and packModifiedTime also gives 0 when no
        // pack holds the entry.
        if (time > 0) return time;
    }
    return detail::packModifiedTime(path);
}

std::int32_t chmod(std::string_view path, std::uint32_t mode)
{
    return FileControl::chmod(path, mode);
}

std::int32_t rename(std::string_view oldPath, std::string_view newPath)
{
    // No flushing here; replaceFile asks FileControl for the write-through rename directly.
    return FileControl::rename(oldPath, newPath, false);
}

std::int32_t unlink(std::string_view path)
{
    return FileControl::unlink(path);
}

std::int32_t mkdir(std::string_view path, std::uint32_t mode)
{
    return FileControl::mkdir(path, mode);
}

bool isDirectory(std::string_view path)
{
    // Neither the ignore list nor the packs are consulted.
    return FileControl::isDirectory(path);
}

void normalizeSeparators(std::string& path)
{
    StringUtil::normalizeSeparators(path);
}

} // namespace dravel::fw::util::FileUtil

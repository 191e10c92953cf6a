/*
 * Forwards the GUI framework's file calls to FileUtil and keeps no state of its own. The
 * descriptor that open returns goes back unchanged into read, seek and close, so it has the
 * meaning FileUtil gives it.
 */
#include "fw/frame/CustomeFileAccess.h"

#include <cstring>
#include <string>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::frame {

namespace FileUtil = util::FileUtil;

std::int32_t CustomeFileAccess::open(const char* path)
{
    return FileUtil::open(path, util::FileControl::kRead, FileUtil::kReadMode);
}

std::int32_t CustomeFileAccess::read(std::int32_t descriptor, void* buffer, std::size_t size)
{
    return FileUtil::read(descriptor, buffer, size);
}

std::int64_t CustomeFileAccess::seek(std::int32_t descriptor, std::int64_t offset, int origin)
{
    return FileUtil::lseek(descriptor, offset, origin);
}

int CustomeFileAccess::close(std::int32_t descriptor)
{
    FileUtil::close(descriptor);
    return 0;
}

char* CustomeFileAccess::getFullPath(char* buffer, const char* path, std::size_t bufferSize)
{
    return FileUtil::getFullPath(buffer, path, bufferSize);
}

void CustomeFileAccess::normalizePath(char* text)
{
    // Works on a copy because the helper takes a std::string. The caller's text must be writable
    // and NUL-terminated, and the terminator is copied back with the result.
    std::string normalized(text);
    StringUtil::normalizeSeparators(normalized);
    // Normalising only replaces or drops bytes, so the result fits in place.
    std::memcpy(text, normalized.c_str(), normalized.size() + 1);
}

} // namespace dravel::fw::frame

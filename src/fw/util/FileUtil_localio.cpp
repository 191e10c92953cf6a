// The system calls FileUtil needs beyond FileControl: I/O on the POSIX
// descriptors that FileControl::open hands out, and removing a directory.
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "FileUtil_local.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/FileControl.h"

namespace dravel::fw::util::FileUtil::detail {

std::int32_t localRead(std::int32_t fd, void* buffer, std::size_t count)
{
    // A larger count is cut to 1 GiB, so the result fits the 32-bit return type: asking for 3 GiB
    // yields at most 1073741824 bytes. Callers loop for the rest.
    const ssize_t result = ::read(fd, buffer, std::min(count, kMaxTransfer));
    return result >= 0 ? static_cast<std::int32_t>(result) : ErrorCode::fromLastError();
}

std::int32_t localWrite(std::int32_t fd, const void* data, std::size_t count)
{
    const ssize_t result = ::write(fd, data, std::min(count, kMaxTransfer));
    return result >= 0 ? static_cast<std::int32_t>(result) : ErrorCode::fromLastError();
}

std::int64_t localSeek(std::int32_t fd, std::int64_t offset, int origin)
{
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // The origin indexes the table above, so it is checked first: 0 counts from the start, 1 from
    // the current position, 2 from the end.
    if (origin < 0 || origin > 2) return ErrorCode::fromErrno(EINVAL);
    const int whence = kWhence[origin];
    const off_t result = ::lseek(fd, static_cast<off_t>(offset), whence);
    return result >= 0 ? static_cast<std::int64_t>(result) : ErrorCode::fromLastError();
}

void localCommit(std::int32_t fd)
{
    ::fsync(fd);
}

void localClose(std::int32_t fd)
{
    ::close(fd);
}

std::int32_t localRemoveDirectory(std::string_view directory)
{
    char native[FileControl::kPathBufferSize];
    FileControl::normalizePath(native, directory);
    // rmdir refuses a folder that still has entries, which is why removeDirectoryTree unlinks the
    // files first and then removes folders from the back of its list.
    return ::rmdir(native) == 0 ? 0 : ErrorCode::fromLastError();
}

} // namespace dravel::fw::util::FileUtil::detail

// Moving files: a rename within one file system, a durable copy across file
// systems, and the flushes that make a write-through move survive a crash.
#include "dravel/fw/util/FileControl.h"

#include "FileControlPath.h"
#include "dravel/fw/util/ErrorCode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace dravel::fw::util::FileControl {

namespace {

bool syncPath(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string parentFolder(const char* path)
{
    const std::string folder = dirname(path);
    if (!folder.empty()) {
        return folder;
    }
    return path[0] == '/' ? "/" : ".";
}

// Flushes the folder holding `path`, so that a new or removed entry is on disk.
bool syncParent(const char* path)
{
    return syncPath(parentFolder(path).c_str());
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool copyContents(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (count == 0) {
            return true;
        }
        if (!writeAll(to, buffer, static_cast<size_t>(count))) {
            return false;
        }
    }
}

// Copies `from` into a temporary file beside `to`, flushes it and renames it
// over `to`, so the target is whole or untouched; only then the source goes.
bool moveAcrossFileSystems(const char* from, const char* to, bool writeThrough)
{
    struct stat info {};
    if (::stat(from, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const int source = ::open(from, O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return false;
    }
    std::string temporary = parentFolder(to) + "/." + basename(to) + ".XXXXXX";
    const int target = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (target < 0) {
        ::close(source);
        return false;
    }
    const bool copied =
        copyContents(source, target) && ::fchmod(target, info.st_mode & 07777) == 0 && ::fsync(target) == 0;
    ::close(source);
    const bool closed = ::close(target) == 0;
    if (!copied || !closed || ::rename(temporary.c_str(), to) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (!syncParent(to) || ::unlink(from) != 0) {
        return false;
    }
    return !writeThrough || syncParent(from);
}

} // namespace

int32_t rename(std::string_view oldPath, std::string_view newPath, bool writeThrough)
{
    const NativePath from(oldPath);
    const NativePath to(newPath);
    // The data must be on disk before the entry points at it.
    if (writeThrough && !syncPath(from.c_str())) {
        return ErrorCode::kRenameFailed;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        if (errno != EXDEV) {
            return ErrorCode::kRenameFailed;
        }
        return moveAcrossFileSystems(from.c_str(), to.c_str(), writeThrough) ? 0 : ErrorCode::kRenameFailed;
    }
    if (writeThrough) {
        const bool sameFolder = parentFolder(from.c_str()) == parentFolder(to.c_str());
        if (!syncParent(to.c_str()) || (!sameFolder && !syncParent(from.c_str()))) {
            return ErrorCode::kRenameFailed;
        }
    }
    return 0;
}

} // namespace dravel::fw::util::FileControl

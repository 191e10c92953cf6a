/*
 * Wraps POSIX file calls in functions that take path views and turn errno into the engine's error
 * codes. Most build a NativePath and pass its text to the system; basename and dirname work on the
 * text alone. The yes/no queries and getModifiedTime fold a failure into false or 0, so their
 * callers cannot tell a missing file from one they may not reach.
 */
#include "dravel/fw/util/FileControl.h"

#include "FileControlPath.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/StringUtil.h"
#include "orlet/OlLogger.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace dravel::fw::util::FileControl {

std::string path_utf8(std::string_view path)
{
    std::string result(path);
    bool isAscii = false;
    // Text that is not UTF-8 is only logged; the path is still normalised and returned.
    if (!StringUtil::isUtf8(result, isAscii)) {
        orlet::OlLogger::error("<FileControl::path_utf8('%s')> is not utf8", result.c_str());
    }
    StringUtil::normalizeSeparators(result);
    return result;
}

void normalizePath(char (&buffer)[kPathBufferSize], std::string_view path)
{
    const std::string prepared = path_utf8(path);
    // A longer path is cut to fit, with the last byte kept for the terminator.
    const size_t length = std::min(prepared.size(), kPathBufferSize - 1);
    std::memcpy(buffer, prepared.data(), length);
    buffer[length] = '\0';
}

int32_t open(std::string_view path, uint32_t flags, uint32_t mode)
{
    const NativePath native(path);
    // Close-on-exec so descriptors never leak into programs the player starts.
    int systemFlags = O_CLOEXEC;
    // kReadWrite is tested first and so wins over kWrite; with neither, the file is opened for
    // reading only.
    if (flags & kReadWrite) {
        systemFlags |= O_RDWR;
    } else if (flags & kWrite) {
        systemFlags |= O_WRONLY;
    } else {
        systemFlags |= O_RDONLY;
    }
    if (flags & kAppend) systemFlags |= O_APPEND;
    if (flags & kCreate) systemFlags |= O_CREAT;
    if (flags & kTruncate) systemFlags |= O_TRUNC;
    if (flags & kExclusive) systemFlags |= O_EXCL;
    const int fd = ::open(native.c_str(), systemFlags, static_cast<mode_t>(mode));
    // Descriptor 0 is a valid result, so callers must test for a negative value rather than for
    // zero.
    return fd >= 0 ? fd : ErrorCode::fromLastError();
}

int32_t unlink(std::string_view path)
{
    const NativePath native(path);
    return ::unlink(native.c_str()) == 0 ? 0 : ErrorCode::fromLastError();
}

int32_t chmod(std::string_view path, uint32_t mode)
{
    const NativePath native(path);
    return ::chmod(native.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : ErrorCode::fromLastError();
}

int32_t mkdir(std::string_view path, uint32_t mode)
{
    const NativePath native(path);
    if (::mkdir(native.c_str(), static_cast<mode_t>(mode)) == 0) {
        // mkdir masks the mode with the umask; the caller asked for it exactly.
        return chmod(native.c_str(), mode);
    }
    // Saved at once, because the stat below may overwrite errno and the code returned must be that
    // of mkdir.
    const int error = errno;
    if (error == EEXIST) {
        // Only an existing directory is success: a file in the way would make
        // every later write below this path fail.
        struct stat info {};
        // stat follows links, so a link to a directory counts as well. A directory that was
        // already there keeps its mode.
        if (::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            return 0;
        }
    }
    return ErrorCode::fromErrno(error);
}

int32_t mkdirs(std::string_view path, uint32_t mode)
{
    // For "data/save/slot1" the separator after "data" is skipped, the next one creates
    // "data/save", and the call after the loop creates the full path. For "/a/b" the skipped part
    // is the empty text before the root.
    const std::string copy(path);
    bool firstSeparator = true;
    for (size_t i = 0; i < copy.size(); ++i) {
        if (copy[i] != '/' && copy[i] != '\\') {
            continue;
        }
        // The text before the first separator is a drive, a root or a folder
        // that must already exist; it is never created.
        if (firstSeparator) {
            firstSeparator = false;
            continue;
        }
        const int32_t result = mkdir(std::string_view(copy).substr(0, i), mode);
        // Folders made before the failure are left in place.
        if (result < 0) {
            return result;
        }
    }
    return mkdir(copy, mode);
}

bool isDirectory(std::string_view path)
{
    const NativePath native(path);
    struct stat info {};
    return ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isSymbolicLink(std::string_view path)
{
    const NativePath native(path);
    struct stat info {};
    // lstat looks at the link itself; stat would follow it and report its target, so the test
    // could never succeed.
    return ::lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int32_t getFileSize(std::string_view path)
{
    const NativePath native(path);
    struct stat info {};
    if (::stat(native.c_str(), &info) != 0) {
        return ErrorCode::fromLastError();
    }
    // The size shares its return value with the negative error codes, so it has to fit in 31 bits.
    // EOVERFLOW has no entry in the errno table, so a file of 2147483648 bytes gives kUnknown.
    if (info.st_size > INT32_MAX) {
        return ErrorCode::fromErrno(EOVERFLOW);
    }
    return static_cast<int32_t>(info.st_size);
}

int64_t getModifiedTime(std::string_view path)
{
    const NativePath native(path);
    struct stat info {};
    return ::stat(native.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtime) : 0;
}

int32_t walkDirectory(std::string_view directory, const DirectoryCallback& callback)
{
    const NativePath native(directory);
    DIR* listing = ::opendir(native.c_str());
    if (listing == nullptr) {
        return ErrorCode::kDirectoryOpenFailed;
    }
    while (const dirent* entry = ::readdir(listing)) {
        // The names come without the directory and include "." and "..", which the callback must
        // skip itself. Returning false ends the walk early, and the result is still 0.
        if (!callback(std::string(entry->d_name))) {
            break;
        }
    }
    ::closedir(listing);
    return 0;
}

std::string basename(std::string_view path)
{
    // Only '/' separates here, not a backslash. "save/slot1" gives "slot1", and "save/" gives an
    // empty name.
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string dirname(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // The slash itself is dropped, so "/file" gives an empty string just as "file" does.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

} // namespace dravel::fw::util::FileControl

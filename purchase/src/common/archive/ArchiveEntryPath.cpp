// Keeping archive entries inside their destination.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Archive_local.h"
#include "purchase/FileLayer.h"

namespace purchase::archive_detail {

namespace {

// Keeps read and write bits only, so a mode of 0755 creates the file with 0644 before the umask
// applies.
constexpr std::uint32_t kFileModeBits = 0666;

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The native form of `path`; false when it would be cut short.
bool nativeForm(char (&buffer)[kNativePathCapacity], const char* path)
{
    if (std::strlen(path) >= kNativePathCapacity) {
        return false;
    }
    toNativePath(buffer, path);
    return true;
}

// realpath follows every link and fails when a component of the path does not exist, so callers
// see a missing path as unresolved.
bool resolve(const char* path, char (&resolved)[PATH_MAX])
{
    char native[kNativePathCapacity];
    return nativeForm(native, path) && ::realpath(native, resolved) != nullptr;
}

// Anything at `path`, a dangling link included.
bool isPresent(const char* path)
{
    char native[kNativePathCapacity];
    struct stat status;
    return nativeForm(native, path) && ::lstat(native, &status) == 0;
}

} // namespace

// True for "." and "a/.", but not for "a." because the final dot must be a whole component.
bool isDirectoryEntry(const char* name, std::size_t length)
{
    return (length == 1 && name[0] == '.') || (length >= 2 && name[length - 2] == '/' && name[length - 1] == '.');
}

// Judges the name as text only and never looks at the disk; links are left to staysInside. Only a
// component that is exactly ".." is refused, so "a/../b" fails while "a..b" and "..." pass.
bool isSafeEntryName(const char* name, std::size_t length)
{
    // A NUL inside the counted length would make C string functions see a shorter name than the
    // one checked here.
    if (length == 0 || std::memchr(name, '\0', length) != nullptr || std::memchr(name, '\\', length) != nullptr) {
        return false;
    }
    if (name[0] == '/' || (length >= 2 && isAsciiLetter(name[0]) && name[1] == ':')) {
        return false;
    }
    std::size_t start = 0;
    // The bound includes length so that the end of the name closes the last component: "a/.." is
    // split into "a" and "..", and "a/" ends with a harmless empty one.
    while (start <= length) {
        const char* slash = static_cast<const char*>(std::memchr(name + start, '/', length - start));
        const std::size_t end = slash != nullptr ? std::size_t(slash - name) : length;
        if (end - start == 2 && name[start] == '.' && name[start + 1] == '.') {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Compares the resolved folder of the target, not the target itself, so that folder must already
// exist. A link in the last component is not examined here.
bool staysInside(const char* destination, const char* target)
{
    const char* lastSlash = std::strrchr(target, '/');
    if (lastSlash == nullptr) {
        return false;
    }
    char folder[kNativePathCapacity];
    const std::size_t folderLength = std::size_t(lastSlash - target);
    if (folderLength >= sizeof folder) {
        return false;
    }
    std::memcpy(folder, target, folderLength);
    folder[folderLength] = '\0';

    char resolvedDestination[PATH_MAX];
    char resolvedFolder[PATH_MAX];
    // An empty destination, or a target directly under the root such as "/file", leaves an empty
    // string, which realpath would reject; "/" takes its place.
    if (!resolve(destination[0] != '\0' ? destination : "/", resolvedDestination) ||
        !resolve(folderLength > 0 ? folder : "/", resolvedFolder)) {
        return false;
    }
    const std::size_t rootLength = std::strlen(resolvedDestination);
    if (std::strncmp(resolvedFolder, resolvedDestination, rootLength) != 0) {
        return false;
    }
    // "/dest" must not accept "/destination"; the root "/" holds everything.
    const char next = resolvedFolder[rootLength];
    return next == '\0' || next == '/' || (rootLength == 1 && resolvedDestination[0] == '/');
}

// For use before the missing folders are created: it finds the deepest existing folder above the
// target and checks where that really lies. With destination "/d" and target "/d/a/b/c" it tries
// "/d/a/b", then "/d/a", and returns true if neither exists, since the next slash, at index 2, is
// no longer past the destination's length.
bool existingFoldersStayInside(const char* destination, const char* target)
{
    const std::size_t rootLength = std::strlen(destination);
    char path[kNativePathCapacity];
    const std::size_t targetLength = std::strlen(target);
    if (targetLength >= sizeof path || std::strncmp(target, destination, rootLength) != 0) {
        return false;
    }
    std::memcpy(path, target, targetLength + 1);
    // Cut the last component until what is left exists; the target itself
    // is the first to go, as staysInside looks at the folder holding it.
    for (;;) {
        char* lastSlash = std::strrchr(path, '/');
        if (lastSlash == nullptr || std::size_t(lastSlash - path) <= rootLength) {
            return true; // nothing below the destination is there yet
        }
        *lastSlash = '\0';
        // A dangling link counts as present, so the walk stops at it; staysInside then cannot
        // resolve it and the target is refused.
        if (isPresent(path)) {
            break;
        }
    }
    // The existing folder is checked as if it held one more name.
    const std::size_t length = std::strlen(path);
    if (length + 2 >= sizeof path) {
        return false;
    }
    // staysInside drops the last component, so the added name makes it check the found folder
    // itself; nothing called "x" has to exist.
    std::memcpy(path + length, "/x", 3);
    return staysInside(destination, path);
}

int createTemporaryFile(const char* path, std::uint32_t mode)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.open) {
        // An installed hook replaces the system call entirely and receives the path unconverted
        // and the mode unmasked.
        return hooks.open(path, kOpenWriteOnly | kOpenCreate | kOpenExclusive | kOpenBinary, mode);
    }
    char native[kNativePathCapacity];
    if (!nativeForm(native, path)) {
        return -1;
    }
    int descriptor;
    do {
        // O_EXCL makes the call fail if the name is already taken, even by a link, so an existing
        // file is never opened or overwritten. The caller must close the descriptor.
        descriptor = ::open(native, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            static_cast<mode_t>(mode & kFileModeBits));
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

} // namespace purchase::archive_detail

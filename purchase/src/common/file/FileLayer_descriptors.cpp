// Opening files and the operations on their descriptors.
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "../platform/SystemSource.h"
#include "NativePath_local.h"

namespace purchase {

namespace {

// Data files never need the execute bits of the directory-style mode.
constexpr std::uint32_t kFileModeBits = 0666;

// Translates the library's open flags into those of open(2). kOpenBinary is not tested, as POSIX
// makes no difference between text and binary files.
int posixFlagsOf(int flags)
{
    // Close-on-exec keeps the descriptor from being inherited by a program the process starts.
    int posix = O_CLOEXEC;
    // Read-write wins when both access flags are set; with neither, the file is opened for reading
    // only.
    if (flags & kOpenReadWrite) {
        posix |= O_RDWR;
    } else if (flags & kOpenWriteOnly) {
        posix |= O_WRONLY;
    } else {
        posix |= O_RDONLY;
    }
    if (flags & kOpenAppend) {
        posix |= O_APPEND;
    }
    if (flags & kOpenCreate) {
        posix |= O_CREAT;
    }
    if (flags & kOpenTruncate) {
        posix |= O_TRUNC;
    }
    if (flags & kOpenExclusive) {
        posix |= O_EXCL;
    }
    return posix;
}

} // namespace

// Returns a descriptor, or -1 on the system path. A hook receives the path unconverted and the
// flags in the library's own form.
int openFile(const char* path, int flags, std::uint32_t mode)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.open) {
        // A host's open creates the file with the mode as given: the
        // execute bits go here, for every host alike.
        return hooks.open(path, flags, mode & kFileModeBits);
    }
    detail::NativePath native;
    if (!detail::toNativePathWhole(native, path)) {
        return -1;
    }
    int descriptor;
    // A signal can interrupt open() before it has done anything, so it is simply repeated. The
    // mask turns a mode of 0700 into 0600.
    do {
        descriptor = ::open(native, posixFlagsOf(flags), static_cast<mode_t>(mode & kFileModeBits));
    } while (descriptor < 0 && errno == EINTR);
    return descriptor < 0 ? -1 : descriptor;
}

// May return fewer bytes than asked, and 0 at the end of the file, so callers that need a full
// count must loop.
std::int64_t readDescriptor(int descriptor, void* buffer, std::size_t count)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.read) {
        return hooks.read(descriptor, buffer, count);
    }
    ssize_t result;
    do {
        result = ::read(descriptor, buffer, count);
    } while (result < 0 && errno == EINTR);
    return result;
}

int syncDescriptor(int descriptor)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.sync) {
        return hooks.sync(descriptor);
    }
    return platform::syncDescriptor(descriptor);
}

// A short write is passed on as it is; only an interrupted call that wrote nothing is repeated
// here. The caller advances and writes the rest.
std::int64_t writeDescriptor(int descriptor, const void* bytes, std::size_t count)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.write) {
        return hooks.write(descriptor, bytes, count);
    }
    ssize_t result;
    do {
        result = ::write(descriptor, bytes, count);
    } while (result < 0 && errno == EINTR);
    return result;
}

std::int64_t seekDescriptor(int descriptor, std::int64_t offset, int origin)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.seek) {
        return hooks.seek(descriptor, offset, origin);
    }
    // Equal values let `origin` go to lseek() without translation.
    static_assert(SEEK_SET == kSeekStart && SEEK_CUR == kSeekCurrent && SEEK_END == kSeekEnd);
    return ::lseek(descriptor, static_cast<off_t>(offset), origin);
}

// Reports no result, neither the hook's nor the system's. close() is not repeated after EINTR: on
// Linux the descriptor is already released, and a second call could close one just opened by
// another thread.
void closeDescriptor(int descriptor)
{
    const FileHooks& hooks = fileHooks();
    if (hooks.close) {
        hooks.close(descriptor);
        return;
    }
    ::close(descriptor);
}

} // namespace purchase

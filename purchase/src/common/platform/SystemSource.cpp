/*
 * Wraps a few Linux calls in functions that share no state and report failure by return value
 * alone.
 */
#include "SystemSource.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace purchase::platform {

std::uint32_t drawRandomSeed()
{
    std::uint8_t bytes[8] = {};
    // GRND_NONBLOCK fails instead of waiting while the random pool is not ready; a short count
    // yields 0 as well.
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        return 0;
    }
    std::uint32_t seed = 0;
    std::memcpy(&seed, bytes, sizeof seed);
    return seed;
}

std::string kernelVersion()
{
    utsname name{};
    int major = 0;
    int minor = 0;
    if (uname(&name) == 0) {
        // A release of "5.15.0-91-generic" gives 5 and 15; numbers that do not parse stay 0.
        std::sscanf(name.release, "%d.%d", &major, &minor);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", major, minor);
    return text;
}

int syncDescriptor(int descriptor)
{
    return fsync(descriptor) == 0 ? 0 : -1;
}

int syncFolder(const char* path)
{
    // O_DIRECTORY makes a path to a plain file fail here.
    const int descriptor = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    const int result = fsync(descriptor) == 0 ? 0 : -1;
    close(descriptor);
    return result;
}

} // namespace purchase::platform

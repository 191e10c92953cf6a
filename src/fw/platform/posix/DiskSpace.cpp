/*
 * Reports the space available to unprivileged users; a failed query gives 0, like a full disk.
 */
#include "dravel/fw/platform/DiskSpace.h"

#include <sys/statvfs.h>

#include <limits>

namespace dravel::fw::platform {

std::int64_t freeDiskBytes(const std::string& path)
{
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) {
        return 0;
    }
    const unsigned long long blocks = info.f_bavail;
    const unsigned long long size = info.f_frsize;
    // Dividing the limit avoids overflowing the product; larger results are capped at the maximum.
    if (size != 0 && blocks > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()) / size) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(blocks * size);
}

} // namespace dravel::fw::platform

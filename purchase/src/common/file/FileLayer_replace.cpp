// Durable replacement of a file: the new bytes never replace the old ones
// until they are on disk, so a crash leaves either the old file or the new.
#include <string>

#include "../platform/SystemSource.h"
#include "purchase/FileLayer.h"

namespace purchase {

int replaceFileDurably(const char* path, const void* bytes, std::size_t length, std::uint32_t mode)
{
    const std::string temporary = std::string(path) + ".tmp";
    const int descriptor =
        openFile(temporary.c_str(), kOpenWriteOnly | kOpenCreate | kOpenTruncate | kOpenBinary, mode);
    if (descriptor < 0) {
        return -1;
    }
    const auto* next = static_cast<const unsigned char*>(bytes);
    std::size_t remaining = length;
    int result = 0;
    while (remaining > 0) {
        const std::int64_t written = writeDescriptor(descriptor, next, remaining);
        if (written <= 0) {
            result = -2;
            break;
        }
        next += written;
        remaining -= static_cast<std::size_t>(written);
    }
    if (result == 0 && syncDescriptor(descriptor) != 0) {
        result = -2;
    }
    closeDescriptor(descriptor);
    if (result == 0 && renameFile(temporary.c_str(), path) != 0) {
        result = -3;
    }
    if (result != 0) {
        removeFile(temporary.c_str());
        return result;
    }
    std::string folder(path);
    const std::size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
    platform::syncFolder(folder.c_str());
    return 0;
}

} // namespace purchase

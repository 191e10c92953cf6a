#include "NativePath_local.h"

namespace purchase {

namespace {

bool isSeparator(char byte)
{
    return byte == '/' || byte == '\\';
}

// Writes at most capacity - 1 bytes and a terminator; returns the length the
// whole native path needs.
std::size_t convert(char* destination, std::size_t capacity, const char* path)
{
    std::size_t needed = 0;
    for (std::size_t i = 0; path[i] != '\0'; ++i) {
        const bool separator = isSeparator(path[i]);
        // Keeping the first byte of a leading run preserves a leading "//".
        if (separator && i != 0 && isSeparator(path[i + 1])) {
            continue;
        }
        if (needed + 1 < capacity) {
            destination[needed] = separator ? '/' : path[i];
        }
        ++needed;
    }
    destination[needed < capacity ? needed : capacity - 1] = '\0';
    return needed;
}

} // namespace

int toNativePath(char* destination, const char* path)
{
    const std::size_t needed = convert(destination, kNativePathCapacity, path);
    return static_cast<int>(needed < kNativePathCapacity ? needed : kNativePathCapacity - 1);
}

bool detail::toNativePathWhole(NativePath& buffer, const char* path)
{
    return convert(buffer, kNativePathCapacity, path) < kNativePathCapacity;
}

} // namespace purchase

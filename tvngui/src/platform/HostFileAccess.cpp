/*
 * Gives the GUI read-only access to host files through POSIX descriptors, and tidies path text.
 * The number that open returns is the kernel's own descriptor, which read, seek and close take
 * back; the object itself keeps no state between calls. Failures of open, read and seek come back
 * as -1. Both open and normalizePath turn '\' into '/' before doubled separators are collapsed.
 */
#include "HostFileAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

namespace tvn::gui {
namespace {

// Runs of '/' after the first byte become one; a leading "//" stays, as the
// GUI's own path rewrite keeps it.
void collapseSlashes(char* text)
{
    if (*text == '\0') {
        return;
    }
    char* out = text + 1;
    for (const char* in = text + 1; *in != '\0'; ++in) {
        // The last test spares a slash that follows the first byte: "//a//b" becomes "//a/b", and
        // "///a" becomes "//a".
        if (*in == '/' && out[-1] == '/' && out - 1 != text) {
            continue;
        }
        *out++ = *in;
    }
    *out = '\0';
}

} // namespace

std::int32_t HostFileAccess::open(const char* path)
{
    if (path == nullptr || *path == '\0') {
        return -1;
    }
    const std::size_t length = std::strlen(path);
    // The array below holds 257 bytes and the terminator, so this check must come before the copy.
    if (length > kMaxOpenPathLength) {
        return -1;
    }
    char name[kMaxOpenPathLength + 1];
    std::memcpy(name, path, length + 1);
    // Game data writes its paths with either separator.
    std::replace(name, name + length, '\\', '/');
    collapseSlashes(name);
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    return fd < 0 ? -1 : fd;
}

std::int32_t HostFileAccess::read(std::int32_t descriptor, void* buffer, std::size_t size)
{
    // The result is an int32, so one call never reports more than INT_MAX.
    const ssize_t got = ::read(descriptor, buffer, size > INT_MAX ? INT_MAX : size);
    return got < 0 ? -1 : static_cast<std::int32_t>(got);
}

std::int64_t HostFileAccess::seek(std::int32_t descriptor, std::int64_t offset, int origin)
{
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // Checked before the lookup, since origin indexes a table of three.
    if (origin < 0 || origin > 2) {
        return -1;
    }
    static_assert(sizeof(off_t) == 8, "64-bit file offsets");
    const off_t position = ::lseek(descriptor, offset, kWhence[origin]);
    return position < 0 ? -1 : position;
}

int HostFileAccess::close(std::int32_t descriptor)
{
    ::close(descriptor);
    return 0;
}

char* HostFileAccess::getFullPath(char* buffer, const char* path, std::size_t bufferSize)
{
    if (bufferSize == 0) {
        return buffer;
    }
    std::error_code error;
    std::string full = std::filesystem::absolute(path, error).lexically_normal().generic_string();
    // Without a usable working folder the path is passed on as given.
    if (error) {
        full = path;
    }
    // Longer paths are cut to leave room for the terminator. A bufferSize of 0 has already
    // returned, or the subtraction would wrap.
    const std::size_t length = full.size() < bufferSize - 1 ? full.size() : bufferSize - 1;
    std::memcpy(buffer, full.data(), length);
    buffer[length] = '\0';
    return buffer;
}

void HostFileAccess::normalizePath(char* text)
{
    for (char* c = text; *c != '\0'; ++c) {
        if (*c == '\\') {
            *c = '/';
        }
    }
    // Comes after the loop because it compares '/' alone: "a\/b" is first "a//b", then "a/b".
    collapseSlashes(text);
}

} // namespace tvn::gui

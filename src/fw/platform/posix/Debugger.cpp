/*
 * Detects a tracer by reading the process's own status from procfs, and raises SIGTRAP to stop in
 * a debugger. Parsing is apart from reading, so it works on any status text.
 */
#include "dravel/fw/platform/Debugger.h"

#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace dravel::fw::platform {

long parseTracerPid(std::string_view statusText)
{
    // The leading newline ties the match to the start of a line; the field is not the first in the
    // file.
    static constexpr std::string_view kKey = "\nTracerPid:";
    const std::size_t at = statusText.find(kKey);
    if (at == std::string_view::npos) {
        return 0;
    }
    std::size_t begin = at + kKey.size();
    while (begin < statusText.size() && (statusText[begin] == '\t' || statusText[begin] == ' ')) {
        ++begin;
    }
    long pid = 0;
    const char* first = statusText.data() + begin;
    const auto result = std::from_chars(first, statusText.data() + statusText.size(), pid);
    return result.ec == std::errc() ? pid : 0;
}

bool isDebuggerAttached()
{
    // Read with plain system calls: an assertion may fire anywhere, even
    // while the heap is in trouble.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[4096];
    std::size_t filled = 0;
    ssize_t got;
    // One read may return less than the whole file, so reading continues until its end, an error
    // or a full buffer.
    while (filled < sizeof buffer && (got = ::read(fd, buffer + filled, sizeof buffer - filled)) > 0) {
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return parseTracerPid(std::string_view(buffer, filled)) != 0;
}

void breakIntoDebugger()
{
    std::raise(SIGTRAP);
}

} // namespace dravel::fw::platform

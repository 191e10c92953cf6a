/*
 * Gets the process's own arguments and working directory from the system. Failures show up as an
 * empty result, not as an error code.
 */
#include "dravel/fw/platform/ProcessArguments.h"

#include <fcntl.h>
#include <unistd.h>

namespace dravel::fw::platform {

// Each argument ends with a zero byte, so "a\0\0b\0" gives "a", "" and "b": empty arguments
// survive, and the final zero adds none. A last piece without a zero is kept too.
std::vector<std::string> splitCommandLine(std::string_view text)
{
    std::vector<std::string> arguments;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        arguments.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return arguments;
}

std::vector<std::string> processArguments()
{
    // The proc file has no size to ask for: read until its end.
    const int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return splitCommandLine(text);
}

// Returns an empty string if the path is longer than limit bytes or cannot be determined. The
// extra byte is for the terminating zero, which getcwd counts as part of the buffer.
std::string currentDirectory(std::size_t limit)
{
    std::string path(limit + 1, '\0');
    if (::getcwd(path.data(), path.size()) == nullptr) {
        return {};
    }
    path.resize(path.find('\0'));
    return path;
}

} // namespace dravel::fw::platform

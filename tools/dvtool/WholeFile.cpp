/*
 * Moves whole files between disk and memory. Both readers share one path: readOrExplain makes the
 * system calls and notes the reason for a failure, readWholeFile prints it, and readWholeFileBytes
 * converts the result. Writing reports failure by its return value alone and prints nothing.
 */
#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "Command.h"

namespace dvtool {
namespace {

// POSIX reads, so a failure is an errno and never a stream exception.
std::optional<std::string> readOrExplain(const std::string& path, std::string& why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    struct stat status {};
    // Asks about the open descriptor, not the path, so the answer is for the very file that is
    // read below.
    if (::fstat(fd, &status) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        why = S_ISDIR(status.st_mode) ? "is a folder" : "is not a regular file";
    } else {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A read interrupted by a signal is tried again; 0 is the end of the file and leaves
            // why empty.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) why = std::strerror(errno);
            if (got <= 0) break;
            bytes.append(buffer, std::size_t(got));
        }
    }
    ::close(fd);
    // why must come in empty, because it decides the outcome: an empty file gives an empty string,
    // while an error midway drops the bytes already read.
    if (!why.empty()) return std::nullopt;
    return bytes;
}

} // namespace

std::optional<std::string> readWholeFile(const std::string& path)
{
    std::string why;
    auto bytes = readOrExplain(path, why);
    if (!bytes) failure("cannot read " + path + ": " + why);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> readWholeFileBytes(const std::string& path)
{
    const auto text = readWholeFile(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool writeWholeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing writes out what is still buffered, so a late write error shows in the state tested
    // next.
    out.close();
    return bool(out);
}

} // namespace dvtool

/*
 * Hands a web address to the desktop's opener after a strict check of its form. openUrl refuses
 * whatever isOpenableUrl rejects, then starts xdg-open as a separate process and returns without
 * waiting for it. A detached thread collects the child's exit status, so success means the opener
 * was started, not that a page was shown.
 */
#include "dravel/fw/platform/ShellOpen.h"

#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/LogOutput.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace dravel::fw::platform {

namespace {

constexpr std::string_view kScheme = "https://";

bool isHostChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// Takes one to five digits with a value up to 65535. The length test comes first and keeps value
// at 99999 or less, so it cannot overflow: "443" builds 4, 44, 443, while "70000" fails at the
// end.
bool isPort(std::string_view text)
{
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return value <= 65535;
}

// host[:port], with the host a name or a bracketed IPv6 address. No user
// part: "https://trusted@elsewhere" would not go where it seems to.
bool isAuthority(std::string_view authority)
{
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        // No closing bracket, or nothing between the brackets.
        if (close == std::string_view::npos || close == 1) {
            return false;
        }
        for (char c : authority.substr(1, close - 1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
                return false;
            }
        }
        const std::string_view rest = authority.substr(close + 1);
        if (rest.empty()) {
            return true;
        }
        // After the bracket only a port may follow: "[::1]:8080" passes, "[::1]x" does not.
        return rest.front() == ':' && isPort(rest.substr(1));
    }
    // The first colon splits host and port, so an unbracketed "a:1:2" leaves "1:2" as the port and
    // fails. "user:pw@host" fails the same way, and "user@host" fails on the '@' in the host loop.
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (!isPort(port)) {
            return false;
        }
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') {
        return false;
    }
    for (char c : host) {
        if (!isHostChar(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Accepts https in upper or lower case, followed by printable ASCII without spaces and a valid
// authority. International names and paths must therefore arrive already encoded.
bool isOpenableUrl(std::string_view url)
{
    if (url.size() < kScheme.size()) {
        return false;
    }
    for (size_t i = 0; i < kScheme.size(); ++i) {
        // Only the URL's side is lowered, so kScheme has to stay in lower case.
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return false;
        }
    }
    const std::string_view rest = url.substr(kScheme.size());
    for (char c : rest) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            return false;
        }
    }
    const size_t authorityEnd = rest.find_first_of("/?#");
    return isAuthority(rest.substr(0, authorityEnd));
}

// An accepted URL begins with its scheme, so xdg-open cannot take it for an option.
int32_t openUrl(std::string_view url)
{
    if (!isOpenableUrl(url)) {
        debugPrint("<platform::openUrl> refused: only https URLs are opened");
        return util::ErrorCode::kUnknown;
    }
    // Local strings, because posix_spawnp wants writable, zero-terminated text and a string_view
    // promises neither.
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // An argument vector, no shell: the URL is one argument and nothing else.
    const int error = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself and does not report through errno.
    if (error != 0) {
        debugPrint("<platform::openUrl> xdg-open could not start: %s", std::strerror(error));
        return util::ErrorCode::fromErrno(error);
    }
    // The opener may wait for the browser; reap it off the caller's thread.
    std::thread([child] {
        // waitpid fills this in, but it is not looked at: the wait is only there so that the child
        // does not stay behind as a zombie.
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return 0;
}

} // namespace dravel::fw::platform

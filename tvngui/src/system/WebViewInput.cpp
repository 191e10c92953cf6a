/*
 * Decides whether a url or request header may be passed to the web view. The url check works from
 * the outside in: it refuses ambiguous characters and other schemes, cuts out the authority,
 * splits that into host and port, and gives each part to its own helper. The header check tests
 * name and value byte by byte. The functions keep no state and change nothing; they only answer
 * yes or no.
 */
#include "WebViewInput.h"

#include <charconv>
#include <cstddef>
#include <strings.h>

namespace tvn::gui {
namespace {

constexpr std::string_view kSecureScheme = "https://";
constexpr std::size_t kMaxPort = 65535;

bool isAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Spaces and controls end a url early in some parsers and not in others; a
// backslash is a slash to browsers, which lets "host\@other" mean two hosts.
bool hasAmbiguousCharacter(std::string_view url)
{
    for (const char c : url) {
        // Where char is signed, a byte such as 0xC3 would be negative and count as a control,
        // which would refuse every url with bytes above ASCII.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '\\') {
            return true;
        }
    }
    return false;
}

// A registered name: unreserved and sub-delimiter characters, percent
// escapes and (internationalised names) bytes above ASCII.
bool isRegisteredName(std::string_view host)
{
    constexpr std::string_view kAllowed = "-._~!$&'()*+,;=%";
    for (const char c : host) {
        if (!isAsciiAlnum(c) && kAllowed.find(c) == std::string_view::npos && static_cast<unsigned char>(c) < 0x80) {
            return false;
        }
    }
    return !host.empty();
}

// "[...]" with an IPv6 address (hex digits, colons, dots) inside.
bool isIpLiteral(std::string_view host)
{
    if (host.size() < 3 || host.front() != '[' || host.back() != ']') {
        return false;
    }
    for (const char c : host.substr(1, host.size() - 2)) {
        if (!isHexDigit(c) && c != ':' && c != '.') {
            return false;
        }
    }
    return true;
}

bool isPort(std::string_view port)
{
    if (port.empty()) {
        return true;
    }
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    return error == std::errc() && end == port.data() + port.size() && value <= kMaxPort;
}

bool isTokenCharacter(char c)
{
    constexpr std::string_view kAllowed = "!#$%&'*+-.^_`|~";
    return isAsciiAlnum(c) || kAllowed.find(c) != std::string_view::npos;
}

} // namespace

bool isAllowedWebViewUrl(std::string_view url)
{
    // The length test comes first because the view need not end in a NUL: it keeps the comparison
    // inside the text and leaves at least one character after the scheme.
    if (url.size() <= kSecureScheme.size() || hasAmbiguousCharacter(url) ||
        ::strncasecmp(url.data(), kSecureScheme.data(), kSecureScheme.size()) != 0) {
        return false;
    }
    const std::string_view rest = url.substr(kSecureScheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Only the authority is searched, so an '@' in the path or query is still accepted.
    if (authority.find('@') != std::string_view::npos) {
        return false;
    }
    // The port follows the last colon after an IPv6 literal's bracket.
    const std::size_t bracket = authority.rfind(']');
    // For "[::1]:443" the bracket is at 4, so the search finds the colon at 5 and not those inside
    // the address. Without a bracket the first colon counts: "a:1:2" gives the port "1:2", which
    // isPort refuses.
    const std::size_t colon = authority.find(':', bracket == std::string_view::npos ? 0 : bracket);
    const std::string_view host = authority.substr(0, colon);
    const std::string_view port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
    if (host.empty()) {
        return false;
    }
    const bool hostValid = host.front() == '[' ? isIpLiteral(host) : isRegisteredName(host);
    return hostValid && isPort(port);
}

bool isValidWebViewHeader(std::string_view name, std::string_view value)
{
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (!isTokenCharacter(c)) {
            return false;
        }
    }
    // An empty value passes, and so do bytes from 0x80 up.
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

} // namespace tvn::gui

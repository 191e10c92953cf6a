/*
 * Builds the address of the maker-ID login page, picks tokens out of its HTML and the session
 * cookie out of the headers, and encodes the login form. readLoginPage fills the tokens, and the
 * formToken among them is what loginFormBody takes as its last argument; readLoginToken then reads
 * the page that answers the form. The functions keep no state between calls apart from two
 * compiled patterns. The HTML is not parsed: a tag counts only when its name and value stand on
 * one line.
 */
#include "fw/frame/MakerIdPage.h"

#include <re2/re2.h>

#include "dravel/fw/platform/ShellOpen.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {
namespace {

constexpr std::string_view kLoginPath = "/id/login?mode_token=1";
constexpr std::string_view kSessionCookieName = "tolvan_session";

const RE2& contentPattern()
{
    // Compiled on the first call and reused. The closing quote must follow the word characters, so
    // content="abc-1" gives no match rather than "abc".
    static const RE2 pattern("content=\"(\\w+)\"");
    return pattern;
}

const RE2& valuePattern()
{
    static const RE2 pattern("value=\"(\\w+)\"");
    return pattern;
}

bool contains(std::string_view line, std::string_view piece)
{
    return line.find(piece) != std::string_view::npos;
}

// Calls `visit` with every "\n"-separated line of `body`.
template <class Visit>
void forEachLine(std::string_view body, Visit visit)
{
    // `visit` answers false to stop early. A final "\n" adds no empty last line, but blank lines
    // in between are visited: "a\n\nb" gives "a", "" and "b".
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        if (!visit(body.substr(0, end)) || end == std::string_view::npos) {
            return;
        }
        body.remove_prefix(end + 1);
    }
}

// The cookie's name with its value masked: the log is read by people.
std::string maskedCookie(const std::string& value)
{
    // Without a "=" the whole text could be the value, so none of it is shown.
    const std::size_t equals = value.find('=');
    return equals == std::string::npos ? std::string("***") : value.substr(0, equals + 1) + "***";
}

void appendFormEncoded(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        // Unsigned, because a negative char would index kHex out of range. "é" in UTF-8 becomes
        // "%C3%A9", and a literal "+" becomes "%2B" so that it is not read back as a space.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '*') {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
}

} // namespace

std::string makerIdLoginUrl(const std::string& host)
{
    const std::string url = "https://" + host + std::string(kLoginPath);
    // Each of these characters would end the host part or, with "@", turn the text before it into
    // user info. A ":" passes, which leaves room for a port.
    if (host.empty() || host.find_first_of("/?#@") != std::string::npos || !platform::isOpenableUrl(url)) {
        debugPrint("TolvanIdLogin: the maker-ID host is not an https host name, refused\n");
        return {};
    }
    return url;
}

void readLoginPage(std::string_view body, LoginPageTokens& tokens)
{
    forEachLine(body, [&tokens](std::string_view line) {
        const re2::StringPiece piece(line.data(), line.size());
        std::string value;
        // PartialMatch writes `value` only on a match, so a token that is not found keeps what the
        // caller passed in.
        if (contains(line, "<meta") && contains(line, "name=\"csrf-token\"") &&
            RE2::PartialMatch(piece, contentPattern(), &value)) {
            tokens.csrfToken = value;
        }
        if (contains(line, "<input") && contains(line, "name=\"_token\"") &&
            RE2::PartialMatch(piece, valuePattern(), &value)) {
            tokens.formToken = value;
        }
        return true;
    });
}

std::string readLoginToken(std::string_view body)
{
    std::string token;
    forEachLine(body, [&token](std::string_view line) {
        const re2::StringPiece piece(line.data(), line.size());
        if (contains(line, "<input") && contains(line, "name=\"token_login\"") &&
            RE2::PartialMatch(piece, valuePattern(), &token)) {
            // Stops the walk, so later inputs cannot replace the token.
            return false;
        }
        return true;
    });
    return token;
}

std::string findSessionCookie(const ResponseHeaders& headers)
{
    std::string cookie;
    for (const auto& [name, value] : headers) {
        // The comparison is exact, so header names have to arrive in lower case.
        if (name != "set-cookie") {
            continue;
        }
        debugPrint("[cookie %s]\n", maskedCookie(value).c_str());
        // Only the text before the first "=" is searched, so a cookie that merely mentions the
        // name in its value is not taken.
        if (value.substr(0, value.find('=')).find(kSessionCookieName) != std::string::npos) {
            cookie = value;
            debugPrint("set-cookie %s\n", maskedCookie(value).c_str());
        }
    }
    return cookie;
}

std::string loginFormBody(std::string_view email, std::string_view password, std::string_view formToken)
{
    std::string body = "email=";
    // Encoding keeps a value from starting a field of its own: "a&b=c" is sent as "a%26b%3Dc".
    appendFormEncoded(body, email);
    body += "&password=";
    appendFormEncoded(body, password);
    body += "&_token=";
    appendFormEncoded(body, formToken);
    return body;
}

} // namespace dravel::fw::frame

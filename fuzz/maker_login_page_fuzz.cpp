// A maker-ID answer as the form login's jobs read it: header lines
// ("name: value", lower-cased names as the transfer gives them) up to the
// first empty line, then the body. Whatever arrives, a token taken is word
// characters only, a kept cookie is one of the set-cookie values naming the
// session, and the form body built from the tokens keeps its three fields.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fw/frame/MakerIdPage.h"

namespace {

using dravel::fw::frame::ResponseHeaders;

bool isWordText(const std::string& text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool word =
            (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '_';
        if (!word) {
            return false;
        }
    }
    return true;
}

ResponseHeaders readHeaders(std::string_view text)
{
    ResponseHeaders headers;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const std::size_t colon = line.find(": ");
        if (colon != std::string_view::npos) {
            headers.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 2)));
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return headers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n\n");
    const std::string_view head = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    const std::string_view body = split == std::string_view::npos ? input : input.substr(split + 2);

    dravel::fw::frame::LoginPageTokens tokens;
    dravel::fw::frame::readLoginPage(body, tokens);
    const std::string loginToken = dravel::fw::frame::readLoginToken(body);
    if (!isWordText(tokens.csrfToken) || !isWordText(tokens.formToken) || !isWordText(loginToken)) {
        std::abort();
    }
    const ResponseHeaders headers = readHeaders(head);
    const std::string cookie = dravel::fw::frame::findSessionCookie(headers);
    if (!cookie.empty()) {
        bool offered = false;
        for (const auto& [name, value] : headers) {
            offered = offered || (name == "set-cookie" && value == cookie);
        }
        if (!offered || cookie.substr(0, cookie.find('=')).find("tolvan_session") == std::string::npos) {
            std::abort();
        }
    }
    // The cookie and a header's text stand in for typed texts of any bytes.
    const std::string form = dravel::fw::frame::loginFormBody(cookie, std::string(head), tokens.formToken);
    std::size_t separators = 0;
    std::size_t equals = 0;
    for (const char c : form) {
        separators += c == '&' ? 1 : 0;
        equals += c == '=' ? 1 : 0;
    }
    if (separators != 2 || equals != 3) {
        std::abort();
    }
    return 0;
}

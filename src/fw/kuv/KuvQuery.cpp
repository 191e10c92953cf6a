/*
 * Builds request texts out of caller input. percentEncoded does the work for path segments, name
 * filters and form values, while pagePath joins its base as given, so a caller encodes any foreign
 * text in the base first.
 */
#include "fw/kuv/KuvQuery.h"

#include <nlohmann/json.hpp>

namespace dravel::fw::kuv {
namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::string compactJson(const nlohmann::json& body)
{
    // Indent -1 writes no whitespace and false leaves non-ASCII text as UTF-8. The library's
    // default error handler would throw on invalid bytes.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string pathSegment(const std::string& text)
{
    // Dots are unreserved, so percentEncoded alone would let these two through unchanged.
    if (text == ".") return "%2E";
    if (text == "..") return "%2E%2E";
    return percentEncoded(text);
}

std::string pagePath(const std::string& base, int offset, int limit)
{
    return base + std::to_string(offset) + "/" + std::to_string(limit);
}

std::string nameFilter(const std::string& namelike, char separator)
{
    return namelike.empty() ? std::string() : separator + std::string("namelike=") + percentEncoded(namelike);
}

std::string percentEncoded(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be negative above 0x7F and would index outside kHex. As unsigned, 0xE9
        // gives "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void KuvFormPairs::add(const std::string& name, const std::string& value)
{
    if (!text_.empty()) text_ += '&';
    text_ += name;
    text_ += '=';
    text_ += percentEncoded(value);
}

} // namespace dravel::fw::kuv

/*
 * Guards the way from service text to JSON document and back to text. Parsing checks length first,
 * then nesting with a plain scan, and only then runs the parser, whose recursion-free refusal
 * comes back as a discarded value. Each refusal logs its reason and leaves null in the output.
 */
#include "fw/kuv/KuvServiceJson.h"

#include <nlohmann/json.hpp>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::kuv {
namespace {

// Brackets outside strings; escapes inside strings skip their next byte.
bool deeperThan(const std::string& text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Without this skip, the quote in \" would end the string early and later brackets
                // would be miscounted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, the 256th open bracket passes and the 257th refuses the text.
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace

bool parseServiceJson(const std::string& text, nlohmann::json& out)
{
    if (text.size() > kMaxServiceTextBytes) {
        debugPrint("kuv: message refused (%s)\n", "too long");
        out = nullptr;
        return false;
    }
    if (deeperThan(text, kMaxServiceJsonDepth)) {
        debugPrint("kuv: message refused (%s)\n", "nested too deep");
        out = nullptr;
        return false;
    }
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        debugPrint("kuv: message refused (%s)\n", text.empty() ? "empty" : "not JSON");
        out = nullptr;
        return false;
    }
    return true;
}

std::string jsonQuoted(const std::string& text)
{
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string maskedSecret(const std::string& value)
{
    return value.empty() ? std::string() : std::string("***");
}

} // namespace dravel::fw::kuv

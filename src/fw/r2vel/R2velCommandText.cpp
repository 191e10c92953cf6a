/*
 * Takes apart the byte bodies the tool sends, without any state of its own. The results are
 * copies, so the caller may drop the body afterwards. Missing or malformed parts lead to empty
 * texts, not to an error.
 */
#include "fw/r2vel/R2velCommandText.h"

#include <algorithm>

#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::debug {
namespace {

constexpr std::string_view kRecvPortKey = "recvport=";
constexpr std::string_view kLogPortKey = "logport=";

// The value after `key` at the start of `text`, up to the first ","; `ended`
// tells whether a "," closed it and `rest` holds what follows that ",".
bool takeValue(std::string_view text, std::string_view key, std::string& value, bool& ended, std::string_view& rest)
{
    // substr shortens itself to the text, so a text shorter than the key just fails the
    // comparison.
    if (text.substr(0, key.size()) != key) {
        return false;
    }
    const std::string_view tail = text.substr(key.size());
    const std::size_t comma = tail.find(',');
    ended = comma != std::string_view::npos;
    value.assign(tail.substr(0, ended ? comma : tail.size()));
    rest = ended ? tail.substr(comma + 1) : std::string_view();
    return true;
}

} // namespace

ConnectBody parseConnectBody(const std::uint8_t* body, std::int32_t size)
{
    ConnectBody parsed;
    if (body == nullptr || size <= 0) {
        return parsed;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(body), static_cast<std::size_t>(size));
    // find returns npos, the largest size_t, when there is no NUL; min then gives the whole body.
    const std::size_t serialEnd = std::min(bytes.find('\0'), bytes.size());
    parsed.serial.assign(bytes.substr(0, serialEnd));
    if (serialEnd >= bytes.size()) {
        // No NUL after the serial: a request without overrides.
        return parsed;
    }
    std::string_view overrides = bytes.substr(serialEnd + 1);
    overrides = overrides.substr(0, std::min(overrides.find('\0'), overrides.size()));
    bool ended = false;
    std::string_view rest;
    // "recvport=5000,logport=5001" gives "5000" and leaves "logport=5001" in rest. "recvport=5000"
    // alone keeps the port but ends here, with logPort empty.
    if (!takeValue(overrides, kRecvPortKey, parsed.recvPort, ended, rest) || !ended) {
        return parsed;
    }
    std::string_view ignored;
    takeValue(rest, kLogPortKey, parsed.logPort, ended, ignored);
    return parsed;
}

std::vector<std::string> splitTabFields(std::string_view text)
{
    std::vector<std::string> fields = StringUtil::split(text, "\t");
    // Relies on split giving an empty last field after a closing TAB: "a", TAB, "b", TAB then has
    // three fields, and the third is removed here.
    if (!text.empty() && text.back() == '\t') {
        fields.pop_back();
    }
    return fields;
}

std::int32_t readFieldInteger(std::string_view field)
{
    return StringUtil::parseInt(field);
}

} // namespace dravel::fw::debug

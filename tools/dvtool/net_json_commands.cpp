// dvtool net json: members of a JSON object read with the lenient readers of
// the network layer, as the online code reads server answers. An int falls
// back to 7 (no conversion of a usual test value gives it by accident), a
// string or text to an empty text, unless the reader names its own default.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "NumberArgs.h"
#include "dravel/fw/net/JsonUtil.h"
#include "net_commands.h"

namespace dvtool {
namespace {

namespace JsonUtil = dravel::fw::net::JsonUtil;

constexpr std::int32_t kIntFallback = 7;

// False for an unknown type or an int default that is no 32-bit number.
bool readMember(const nlohmann::json& object, const std::string& reader, std::string& value)
{
    const std::size_t colon = reader.find(':');
    if (colon == std::string::npos) return false;
    const std::string type = reader.substr(0, colon);
    std::string key = reader.substr(colon + 1);
    const std::size_t equals = key.find('=');
    const bool hasDefault = equals != std::string::npos;
    const std::string fallback = hasDefault ? key.substr(equals + 1) : std::string();
    if (hasDefault) key.erase(equals);

    if (type == "int") {
        std::int32_t defaultValue = kIntFallback;
        if (hasDefault && !parseInt32(fallback, INT32_MIN, INT32_MAX, defaultValue)) return false;
        value = std::to_string(JsonUtil::getInt(&object, key, defaultValue));
    } else if (type == "int64" && !hasDefault) {
        value = std::to_string(JsonUtil::getInt64(&object, key));
    } else if (type == "uint64" && !hasDefault) {
        value = std::to_string(JsonUtil::getUInt64(&object, key));
    } else if (type == "bool" && !hasDefault) {
        value = JsonUtil::getBool(&object, key) ? "true" : "false";
    } else if (type == "string") {
        value = JsonUtil::getString(&object, key, fallback);
    } else if (type == "text") {
        value = JsonUtil::getText(&object, key, fallback);
    } else {
        return false;
    }
    return true;
}

} // namespace

int runNetJson(const Command& command, const Arguments& args)
{
    if (args.size() < 2) return usageError(command);
    const nlohmann::json object = nlohmann::json::parse(args[0], nullptr, false);
    if (object.is_discarded()) return failure("not JSON: " + args[0]);
    std::string line;
    for (std::size_t next = 1; next < args.size(); ++next) {
        std::string value;
        if (!readMember(object, args[next], value)) return usageError(command);
        if (next > 1) line += ' ';
        line += value;
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

} // namespace dvtool

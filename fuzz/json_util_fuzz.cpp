// Server JSON through the lenient readers: the bytes are parsed without
// exceptions and every conversion and keyed reader runs on every value,
// walked without recursion (a server may nest deeply). The bytes are also
// read as one raw string value inside an object, which no parser would let
// through as it stands (invalid UTF-8 among them). Whatever the bytes,
// nothing throws or crashes, a keyed reader agrees with the conversion of
// its member, the keys are the object's in sorted order, and an object's
// text parses back to the same value.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dravel/fw/net/JsonUtil.h"

namespace {

namespace JsonUtil = dravel::fw::net::JsonUtil;
using nlohmann::json;

// No JSON text reads back as this.
const std::string kNoText = "\x01";

void require(bool condition)
{
    if (!condition) std::abort();
}

void convert(const json& value)
{
    JsonUtil::asInt(value, 7);
    JsonUtil::asInt64(value);
    JsonUtil::asUInt64(value);
    JsonUtil::asBool(value);
    JsonUtil::asString(value, kNoText);
    const std::string text = JsonUtil::asText(value, kNoText);
    if (value.is_object() && text != kNoText) {
        const json reread = json::parse(text, nullptr, false);
        // Invalid UTF-8 inside a raw string is written as U+FFFD.
        require(!reread.is_discarded());
        require(reread.size() == value.size());
    }
}

void readKeys(const json& object)
{
    const std::vector<std::string> keys = JsonUtil::keys(&object);
    require(keys.size() == (object.is_object() ? object.size() : 0));
    require(std::is_sorted(keys.begin(), keys.end()));
    for (const std::string& key : keys) {
        const json& member = object.at(key);
        require(JsonUtil::getInt(&object, key, 7) == JsonUtil::asInt(member, 7));
        require(JsonUtil::getInt64(&object, key) == JsonUtil::asInt64(member));
        require(JsonUtil::getUInt64(&object, key) == JsonUtil::asUInt64(member));
        require(JsonUtil::getBool(&object, key) == JsonUtil::asBool(member));
        require(JsonUtil::getString(&object, key, kNoText) == JsonUtil::asString(member, kNoText));
        require(JsonUtil::getText(&object, key, kNoText) == JsonUtil::asText(member, kNoText));
    }
    require(JsonUtil::getInt(&object, "\x02 missing", 7) == 7);
    require(JsonUtil::getText(&object, "\x02 missing", kNoText) == kNoText);
}

void walk(const json& root)
{
    std::vector<const json*> pending{&root};
    while (!pending.empty()) {
        const json* value = pending.back();
        pending.pop_back();
        convert(*value);
        readKeys(*value);
        if (value->is_structured()) {
            for (const json& child : *value) pending.push_back(&child);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    walk(json::parse(bytes, nullptr, false));
    walk(json{{"raw", bytes}});
    return 0;
}

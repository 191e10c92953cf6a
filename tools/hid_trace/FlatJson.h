#pragma once
// A reader for one flat JSON object per line: string, number, true, false and
// null values only; nested objects and arrays are rejected.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hid_trace {

struct JsonValue {
    enum class Type { String, Number, Bool, Null };
    Type type = Type::Null;
    std::string text; // String
    double number = 0.0;
    bool boolean = false;
};

using JsonObject = std::map<std::string, JsonValue, std::less<>>;

// The object, or nothing with `error` set.
std::optional<JsonObject> parseFlatObject(std::string_view line, std::string& error);

} // namespace hid_trace

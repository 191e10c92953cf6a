/*
 * Reads and writes the JSON text of saved records through jansson, with a size check in front.
 * Text coming in passes countJsonValues() before parseJsonObject() builds a tree, so an oversized
 * record costs one scan instead of a parse. The member helpers turn a missing or wrongly typed
 * member into an empty or zero value, which spares their callers a test of their own. Text going
 * out is built with setString() and turned into a string by dumpJson().
 */
#include "game/app/gamedata/GameDataJson.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "game/app/util/GameLog.h"

namespace mirel::app::gamedata {

bool isWithinRecordLimit(std::string_view text)
{
    if (countJsonValues(text) > kMaxRecordValues) {
        MIREL_LOG_ERROR("saved record: more than %zu values, not read", kMaxRecordValues);
        return false;
    }
    return true;
}

JsonValue parseJsonObject(const std::string& text)
{
    if (!isWithinRecordLimit(text)) {
        return nullptr;
    }
    json_error_t error;
    JsonValue root(json_loadb(text.data(), text.size(), 0, &error));
    // json_is_object() is also false for null, so this one test covers a failed parse and a top
    // level of another type.
    if (!json_is_object(root.get())) {
        return nullptr;
    }
    return root;
}

// Counts in one pass with a stack of open containers. In {"a":[1,2],"b":{}} the two colons count a
// and b, the 1 counts as a first element and the comma after it counts the 2, which makes 4.
std::size_t countJsonValues(std::string_view text)
{
    // The open containers: an object, an array before its first element, or
    // an array with elements.
    enum Level : char { kObject, kEmptyArray, kArray };
    std::vector<Level> levels;
    std::size_t values = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        // No separator announces a first element, so the first character other than the close
        // counts it. An empty array therefore adds nothing.
        if (!levels.empty() && levels.back() == kEmptyArray && c != ']') {
            levels.back() = kArray;
            ++values;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
            levels.push_back(kObject);
            break;
        case '[':
            levels.push_back(kEmptyArray);
            break;
        case '}':
        case ']':
            // The text has not been parsed yet and may hold more closes than opens.
            if (!levels.empty()) levels.pop_back();
            break;
        case ':':
            values += !levels.empty() && levels.back() == kObject ? 1 : 0;
            break;
        case ',':
            // A comma in an object adds nothing, as the colon of the next member will count it.
            values += !levels.empty() && levels.back() == kArray ? 1 : 0;
            break;
        default:
            break;
        }
    }
    return values;
}

std::string dumpJson(const json_t* root, std::size_t flags)
{
    char* text = json_dumps(root, flags);
    if (text == nullptr) {
        return {};
    }
    std::string dumped(text);
    // The text comes from the allocator jansson was given (the counting
    // allocator once the network has started), so it goes back there.
    json_free_t freeText = nullptr;
    json_get_alloc_funcs(nullptr, &freeText);
    freeText(text);
    return dumped;
}

std::string stringOf(const json_t* value)
{
    return json_is_string(value) ? std::string(json_string_value(value), json_string_length(value)) : std::string();
}

void setString(json_t* object, const char* key, const std::string& text)
{
    if (json_t* value = json_stringn(text.data(), text.size())) {
        json_object_set_new(object, key, value);
    }
}

json_int_t integerOrZero(const json_t* value)
{
    // A real is no integer to jansson, so 3.0 reads as 0 too.
    return json_is_integer(value) ? json_integer_value(value) : 0;
}

const json_t* memberOrLong(const json_t* object, const char* shortKey, const char* longKey)
{
    const json_t* value = json_object_get(object, shortKey);
    // A short key that holds a JSON null is still present and wins over the long one.
    return value != nullptr ? value : json_object_get(object, longKey);
}

} // namespace mirel::app::gamedata

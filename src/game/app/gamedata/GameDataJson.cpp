#include "game/app/gamedata/GameDataJson.h"

#include <cstdlib>
#include <memory>

namespace mirel::app::gamedata {

JsonValue parseJsonObject(const std::string& text)
{
    json_error_t error;
    JsonValue root(json_loadb(text.data(), text.size(), 0, &error));
    if (!json_is_object(root.get())) {
        return nullptr;
    }
    return root;
}

std::string dumpJson(const json_t* root, std::size_t flags)
{
    const std::unique_ptr<char, decltype(&std::free)> text(json_dumps(root, flags), &std::free);
    return text ? std::string(text.get()) : std::string();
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
    return json_is_integer(value) ? json_integer_value(value) : 0;
}

const json_t* memberOrLong(const json_t* object, const char* shortKey, const char* longKey)
{
    const json_t* value = json_object_get(object, shortKey);
    return value != nullptr ? value : json_object_get(object, longKey);
}

} // namespace mirel::app::gamedata

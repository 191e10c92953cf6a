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

std::string dumpJson(const json_t* root)
{
    const std::unique_ptr<char, decltype(&std::free)> text(json_dumps(root, 0), &std::free);
    return text ? std::string(text.get()) : std::string();
}

const json_t* memberOrLong(const json_t* object, const char* shortKey, const char* longKey)
{
    const json_t* value = json_object_get(object, shortKey);
    return value != nullptr ? value : json_object_get(object, longKey);
}

} // namespace mirel::app::gamedata

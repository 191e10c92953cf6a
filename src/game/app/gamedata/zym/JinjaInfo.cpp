/*
 * Keeps the shrine record's money, plaque list and known flag, and converts them to and from JSON.
 * A load takes each member only when its key holds the right type, so a missing or mistyped member
 * keeps its old value.
 */
#include "game/app/gamedata/zym/JinjaInfo.h"

#include <algorithm>
#include <limits>

#include <jansson.h>

#include "game/app/gamedata/zym/GameDataRoot.h"

namespace mirel::app::gamedata::zym {
namespace {

// Plaque numbers are small; a larger list in a save is cut here.
constexpr std::size_t kMaxPlaques = 1024;

// Compares at 64 bits before narrowing, so 3000000000 becomes 2147483647 and not a negative
// number.
std::int32_t clampedInt(const json_t* value)
{
    const json_int_t number = json_integer_value(value);
    if (number < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (number > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(number);
}

} // namespace

JinjaInfo* JinjaInfo::current()
{
    GameDataRoot* root = GameDataRoot::instance();
    // The pointer leads into the root, so it is valid only while that root lives.
    return root != nullptr ? &root->system.jinja : nullptr;
}

// The caller owns the returned reference.
json_t* JinjaInfo::toJson() const
{
    json_t* object = json_object();
    json_object_set_new(object, "money", json_integer(money_));
    json_t* plaques = json_array();
    for (const std::int32_t plaque : emaList_) {
        json_array_append_new(plaques, json_integer(plaque));
    }
    json_object_set_new(object, "plaques", plaques);
    json_object_set_new(object, "known", json_boolean(known_));
    return object;
}

void JinjaInfo::loadJson(const json_t* object)
{
    if (!json_is_object(object)) return;
    if (const json_t* money = json_object_get(object, "money"); json_is_integer(money)) {
        // A negative amount loads as 0.
        money_ = std::max(clampedInt(money), 0);
    }
    if (const json_t* plaques = json_object_get(object, "plaques"); json_is_array(plaques)) {
        emaList_.clear();
        // The limit counts positions in the array, so elements skipped as non-integers use it up
        // too.
        for (std::size_t i = 0; i < json_array_size(plaques) && i < kMaxPlaques; ++i) {
            if (const json_t* plaque = json_array_get(plaques, i); json_is_integer(plaque)) {
                emaList_.push_back(clampedInt(plaque));
            }
        }
    }
    if (const json_t* known = json_object_get(object, "known"); json_is_boolean(known)) {
        known_ = json_is_true(known);
    }
}

} // namespace mirel::app::gamedata::zym

/*
 * Fills, writes and reads the autosave switches and the bit set of save moments. Loading touches
 * only members whose keys are present, so whatever setDefaults or an earlier load put there stays
 * for the rest; call setDefaults first when missing keys should mean the defaults.
 */
#include "game/app/gamedata/cmn/GameDataAutosave.h"

#include <jansson.h>

#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/GameDataUtil.h"

namespace mirel::app::gamedata::cmn {
namespace {

// The rows of the five moments, in bit order.
constexpr const char* kMomentRows[] = {
    "cnf_autosave_scene", "cnf_autosave_daily", "cnf_autosave_title", "cnf_autosave_jump", "cnf_autosave_exit",
};

} // namespace

void GameDataAutosave::setDefaults()
{
    enableautosaveall = GameDataUtil::uiconstSwitchOn("cnf_autosave");
    daylinesave = GameDataUtil::uiconstSwitchOn("cnf_autosave_daysave");
    autosave = 0;
    std::int32_t bit = 0;
    for (const char* row : kMomentRows) {
        if (GameDataUtil::uiconstSwitchOn(row)) {
            // The row at index 2, for example, sets bits 2 and 7, adding 4 + 128 = 132; with all
            // five rows on the result is 1023.
            autosave |= (1 << bit) | (1 << (bit + kRememberedShift));
        }
        // Advances for a row that is off as well, since a moment's bit is its place in the table.
        ++bit;
    }
}

void GameDataAutosave::saveJson(std::string& out) const
{
    const JsonValue root(json_object());
    json_object_set_new(root.get(), "enableautosaveall", json_boolean(enableautosaveall));
    json_object_set_new(root.get(), "daylinesave", json_boolean(daylinesave));
    json_object_set_new(root.get(), "autosave", json_integer(autosave));
    out = dumpJson(root.get());
}

void GameDataAutosave::loadJson(const std::string& text)
{
    const JsonValue root = parseJsonObject(text);
    if (root == nullptr) return;

    if (const json_t* value = json_object_get(root.get(), "enableautosaveall")) {
        enableautosaveall = json_is_true(value);
    }
    if (const json_t* value = json_object_get(root.get(), "daylinesave")) {
        daylinesave = json_is_true(value);
    }
    if (const json_t* value = json_object_get(root.get(), "autosave")) {
        // The low 32 bits, as the settings keep them.
        autosave = static_cast<std::int32_t>(static_cast<std::uint32_t>(integerOrZero(value)));
    }
}

} // namespace mirel::app::gamedata::cmn

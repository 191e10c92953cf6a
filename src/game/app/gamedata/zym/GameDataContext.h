#pragma once
// The companion encyclopedia as the current play has it: the route being
// played, what the reader has learned about each of the ten companions and
// the weapons that have appeared. It travels with every save slot and, as
// "titlecontext", with every play-state snapshot, as one JSON text.
//
// The story tags and their revert handlers change it through the setters,
// which take companion numbers; the encyclopedia reads it through the
// getters, which take slots. A setter stamps the entry's lastDbUpdateTime
// only when it changed the value. A number without a slot changes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/gamedata/zym/TalvekEntry.h"

namespace mirel::app::gamedata::zym {

struct GameDataContext {
    // Meanings belong to the flow tracker and the story frame.
    std::int32_t route = 0;
    TalvekEntries<TalvekContextEntry> statusChara{};
    // Bit w: weapon slot w has appeared.
    std::uint64_t weaponlist = 0;

    // Route 0, every entry cleared with no patron, no weapon.
    void reset();

    // Writes `statusopen`. Turning it on also sets `listopen` when that was
    // clear, marked as set by the encounter; turning it off withdraws such a
    // `listopen` again. The stamp follows `statusopen` only.
    void setTalvekEncountered(std::int32_t number, bool on);
    void setStatusVisible(std::int32_t number, bool on);
    void setKnowPatron(std::int32_t number, bool on);
    void setKnowHiddenName(std::int32_t number, bool on);
    // The patron number through patronSlot.
    void setCurrentPatron(std::int32_t number, std::int32_t patron);
    // The bit of the name's position in the companion's skill (special)
    // list; a name not in the list changes nothing.
    void setSkillUsed(std::int32_t number, bool on, std::string_view name);
    void setSpecialUsed(std::int32_t number, bool on, std::string_view name);

    std::int32_t getCurrentPatron(std::int32_t slot) const;
    bool isSkillUsed(std::int32_t slot, std::int32_t bit) const;
    bool isSpecialUsed(std::int32_t slot, std::int32_t bit) const;

    // Replaces `out` with the context as one line of JSON.
    void saveJson(std::string& out) const;
    // Overwrites the members whose keys the text holds; text that is not a
    // JSON object changes nothing.
    void loadJson(const std::string& text);
};

} // namespace mirel::app::gamedata::zym

#pragma once
// The companion encyclopedia and the product's progress as the installation
// keeps them, outside any play: the companion entries the encyclopedia shows
// when no story runs, whether the prologue and the last episode have been
// seen, the weapons seen, the open flowchart nodes, the endings seen and the
// stamped hint-corner scenarios. The save manager keeps saveJson's text in
// the system save data.
//
// The story tags, frames and galleries write most members directly, so the
// layouts below are binding; a patron change goes through changePatron,
// which keeps a companion with its last patron.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/app/gamedata/zym/JinjaInfo.h"
#include "game/app/gamedata/zym/TalvekEntry.h"

namespace mirel::app::gamedata::zym {

struct GameDataSystem {
    // Flowchart node n is bit (n mod 32) of word (n div 32); only the low 32
    // bits of a word are used, so 1024 nodes have a place.
    static constexpr std::size_t kFlowWords = 32;
    static constexpr std::size_t kFlowFlags = kFlowWords * 32;

    bool prologueflag = false;
    bool lastepflag = false;
    TalvekEntries<TalvekSystemEntry> statusChara{};
    // Bit w: weapon slot w has appeared in any play.
    std::uint64_t weaponlist = 0;
    std::array<std::uint64_t, kFlowWords> flowopen{};
    // When node n was last opened, in seconds since 1970-01-01 UTC; 0 never.
    std::array<std::int64_t, kFlowFlags> flowopentime{};
    // Bit e: ending e has been seen.
    std::uint64_t seeend = 0;
    // Bit n: hint-corner scenario n (below 40) has been stamped.
    std::uint64_t brummelstamp = 0;
    // The shrine record, saved as the member "jinja".
    JinjaInfo jinja;

    // Everything cleared, every companion without a patron.
    void reset();

    // Gives companion `number` the patron (through patronSlot), unless its
    // TALVEK_DATA row says it is already with its final patron. Without a
    // row the change is made.
    void changePatron(std::int32_t number, std::int32_t patron);
    // Writes `knowpatron`; forgetting the patron is refused, as in
    // changePatron, once the companion is with its final patron.
    void setPatronUnknown(std::int32_t number, bool known);

    std::int32_t getCurrentPatron(std::int32_t slot) const;
    bool isSkillUsed(std::int32_t slot, std::int32_t bit) const;
    bool isSpecialUsed(std::int32_t slot, std::int32_t bit) const;

    // Debug start-up: every flag, list, mask, node and stamp set, no patron.
    // The endings seen and the time stamps are left alone.
    void openAllForDebug();

    // Replaces `out` with the record as one line of JSON.
    void saveJson(std::string& out) const;
    // Overwrites the members whose keys the text holds; "flowopen" elements
    // past the 32 words are refused. Text that is not a JSON object changes
    // nothing.
    void loadJson(const std::string& text);
};

} // namespace mirel::app::gamedata::zym

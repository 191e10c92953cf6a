#pragma once
// One companion's entry in the encyclopedia state, as the current play and
// as the installation keep it, with what both records share: the slot
// checks of their getters, the time stamp of a change and the JSON form of
// the ten entries ("statusChara").
#include <array>
#include <cstdint>

#include <jansson.h>

#include "game/app/gamedata/zym/ZymDataUtil.h"

namespace mirel::app::gamedata::zym {

// The entry of the installation-wide record.
struct TalvekSystemEntry {
    bool listopen = false;
    bool statusopen = false;
    bool knowpatron = false;
    bool knowhiddenname = false;
    std::int32_t currentpatron = ZymDataUtil::kNoPatronSlot;
    // Bit k: the k-th name of the companion's skill (special) list was used.
    std::uint32_t useskillmask = 0;
    std::uint32_t usespecialmask = 0;
    // Seconds since 1970-01-01 UTC.
    std::int64_t lastDbUpdateTime = 0;
    std::int64_t lastSeeMenuTime = 0;
};

// The entry of the current play: `listbyst` marks a `listopen` that the
// encounter set, so that withdrawing the encounter withdraws it too.
struct TalvekContextEntry {
    bool listopen = false;
    bool statusopen = false;
    bool listbyst = false;
    bool knowpatron = false;
    bool knowhiddenname = false;
    std::int32_t currentpatron = ZymDataUtil::kNoPatronSlot;
    std::uint32_t useskillmask = 0;
    std::uint32_t usespecialmask = 0;
    std::int64_t lastDbUpdateTime = 0;
    std::int64_t lastSeeMenuTime = 0;
};

template <class Entry>
using TalvekEntries = std::array<Entry, ZymDataUtil::kTalvekSlots>;

// The current UTC time in whole seconds since the Unix epoch.
std::int64_t nowSeconds();

// False for the kNoTalvekSlot that talvekSlot gives (after its assertion)
// for an unknown companion: nothing past the ten entries is ever touched.
inline bool isTalvekSlot(std::int32_t slot)
{
    return slot >= 0 && slot < ZymDataUtil::kTalvekSlots;
}

// The entry of companion `number`, or null when it has no slot.
template <class Entry>
Entry* entryOfCompanion(TalvekEntries<Entry>& entries, std::int32_t number)
{
    const std::int32_t slot = ZymDataUtil::talvekSlot(number);
    return isTalvekSlot(slot) ? &entries[static_cast<std::size_t>(slot)] : nullptr;
}

// Writes `value` and, when that changed the member, stamps the entry.
template <class Entry, class Value>
void writeAndStamp(Entry& entry, Value& member, Value value)
{
    if (member != value) {
        member = value;
        entry.lastDbUpdateTime = nowSeconds();
    }
}

// Getters by slot: a slot outside 0 to 9 or a bit outside 0 to 31 raises
// the game assertion and reads as no patron or false.
template <class Entry>
std::int32_t currentPatronAt(const TalvekEntries<Entry>& entries, std::int32_t slot);
template <class Entry>
bool maskBitAt(const TalvekEntries<Entry>& entries, std::uint32_t Entry::*mask, std::int32_t slot, std::int32_t bit);

// "statusChara": an array of the ten entries as objects; masks as signed
// 32-bit integers, times as 64-bit ones.
json_t* talvekEntriesJson(const TalvekEntries<TalvekContextEntry>& entries);
json_t* talvekEntriesJson(const TalvekEntries<TalvekSystemEntry>& entries);
// Element i into entry i. An element that is missing or not an object
// clears its entry; within an object a flag is set only by true and a
// number is taken only from an integer, else false or 0. Either way a
// missing "currentpatron" gives 0. Elements past the tenth have no entry.
void loadTalvekEntries(const json_t* statusChara, TalvekEntries<TalvekContextEntry>& entries);
void loadTalvekEntries(const json_t* statusChara, TalvekEntries<TalvekSystemEntry>& entries);

} // namespace mirel::app::gamedata::zym

/*
 * Converts the ten companion entries of both records to a JSON array and back, and answers reads
 * by slot. One set of templates serves both entry types; the overloads at the end are the doors
 * other code uses. Saving runs from talvekEntriesJson through entriesJson to entryJson, loading
 * from loadTalvekEntries through loadEntries to entryOf. Loading replaces every entry whole, so
 * nothing of the earlier state survives it.
 */
#include "game/app/gamedata/zym/TalvekEntry.h"

#include <cstddef>

#include "dravel/fw/time/Time.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/util/DebugAssert.h"

namespace mirel::app::gamedata::zym {
namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;

// True for TalvekContextEntry, false for TalvekSystemEntry. Used with if constexpr, it drops the
// listbyst lines for the type that has no such member, which would not compile otherwise.
template <class Entry>
constexpr bool kHasListByStatus = requires(Entry entry)
{
    entry.listbyst;
};

template <class Entry>
json_t* entryJson(const Entry& entry)
{
    // The new reference passes to the caller; the set_new calls take over the values they are
    // given, so nothing here needs a decref.
    json_t* object = json_object();
    json_object_set_new(object, "listopen", json_boolean(entry.listopen));
    json_object_set_new(object, "statusopen", json_boolean(entry.statusopen));
    if constexpr (kHasListByStatus<Entry>) {
        json_object_set_new(object, "listbyst", json_boolean(entry.listbyst));
    }
    json_object_set_new(object, "knowpatron", json_boolean(entry.knowpatron));
    json_object_set_new(object, "knowhiddenname", json_boolean(entry.knowhiddenname));
    json_object_set_new(object, "currentpatron", json_integer(entry.currentpatron));
    // The cast makes a mask with bit 31 set a negative number: 0x80000000 is written as
    // -2147483648. maskOf turns it back on loading.
    json_object_set_new(object, "useskillmask", json_integer(static_cast<std::int32_t>(entry.useskillmask)));
    json_object_set_new(object, "usespecialmask", json_integer(static_cast<std::int32_t>(entry.usespecialmask)));
    json_object_set_new(object, "lastDbUpdateTime", json_integer(entry.lastDbUpdateTime));
    json_object_set_new(object, "lastSeeMenuTime", json_integer(entry.lastSeeMenuTime));
    return object;
}

template <class Entry>
json_t* entriesJson(const TalvekEntries<Entry>& entries)
{
    json_t* array = json_array();
    for (const Entry& entry : entries) {
        json_array_append_new(array, entryJson(entry));
    }
    return array;
}

// Keeps the low 32 bits, which undoes the signed form in the save: -1 becomes 0xFFFFFFFF. A
// missing or non-integer value gives an empty mask.
std::uint32_t maskOf(const json_t* value)
{
    return static_cast<std::uint32_t>(integerOrZero(value));
}

// A missing or non-object element gives the cleared entry, with patron slot
// 0 rather than the reset's "none".
template <class Entry>
Entry entryOf(const json_t* element)
{
    Entry entry;
    entry.currentpatron = 0;
    if (!json_is_object(element)) {
        return entry;
    }
    // json_object_get gives null for a missing key, and json_is_true takes null as false, so a key
    // absent from an older record needs no check of its own.
    const auto flag = [element](const char* key) { return json_is_true(json_object_get(element, key)); };
    const auto number = [element](const char* key) { return integerOrZero(json_object_get(element, key)); };
    entry.listopen = flag("listopen");
    entry.statusopen = flag("statusopen");
    if constexpr (kHasListByStatus<Entry>) {
        entry.listbyst = flag("listbyst");
    }
    entry.knowpatron = flag("knowpatron");
    entry.knowhiddenname = flag("knowhiddenname");
    entry.currentpatron = static_cast<std::int32_t>(number("currentpatron"));
    entry.useskillmask = maskOf(json_object_get(element, "useskillmask"));
    entry.usespecialmask = maskOf(json_object_get(element, "usespecialmask"));
    entry.lastDbUpdateTime = number("lastDbUpdateTime");
    entry.lastSeeMenuTime = number("lastSeeMenuTime");
    return entry;
}

template <class Entry>
void loadEntries(const json_t* statusChara, TalvekEntries<Entry>& entries)
{
    const bool isArray = json_is_array(statusChara);
    // The loop counts entries, not array elements, so a short array still clears the rest: with
    // three elements, entries 0 to 2 are loaded and 3 to 9 are cleared. A value that is not an
    // array clears all ten.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = entryOf<Entry>(isArray ? json_array_get(statusChara, i) : nullptr);
    }
}

} // namespace

std::int64_t nowSeconds()
{
    dravel::fw::time::Time now;
    dravel::fw::time::Time::getCurrentUtc(now);
    // Integer division drops the fraction: 1999 milliseconds give 1 second.
    return now.epoch / kMillisecondsPerSecond;
}

template <class Entry>
std::int32_t currentPatronAt(const TalvekEntries<Entry>& entries, std::int32_t slot)
{
    if (!isTalvekSlot(slot)) {
        MIREL_ASSERT(false);
        return ZymDataUtil::kNoPatronSlot;
    }
    return entries[static_cast<std::size_t>(slot)].currentpatron;
}

template <class Entry>
bool maskBitAt(const TalvekEntries<Entry>& entries, std::uint32_t Entry::*mask, std::int32_t slot, std::int32_t bit)
{
    // The bit is checked before the shift below, because shifting a 32-bit value by a negative
    // count or by 32 and more is undefined.
    if (!isTalvekSlot(slot) || bit < 0 || bit >= ZymDataUtil::kMaskBits) {
        MIREL_ASSERT(false);
        return false;
    }
    // The member pointer picks which of the two masks is read. With mask 5, bit 2 gives true and
    // bit 1 gives false.
    return ((entries[static_cast<std::size_t>(slot)].*mask >> bit) & 1u) != 0;
}

// The header only declares these templates, so both entry types are instantiated here for the
// other files to link against. A further entry type would need its own lines.
template std::int32_t currentPatronAt(const TalvekEntries<TalvekContextEntry>&, std::int32_t);
template std::int32_t currentPatronAt(const TalvekEntries<TalvekSystemEntry>&, std::int32_t);
template bool maskBitAt(const TalvekEntries<TalvekContextEntry>&, std::uint32_t TalvekContextEntry::*, std::int32_t,
                        std::int32_t);
template bool maskBitAt(const TalvekEntries<TalvekSystemEntry>&, std::uint32_t TalvekSystemEntry::*, std::int32_t,
                        std::int32_t);

json_t* talvekEntriesJson(const TalvekEntries<TalvekContextEntry>& entries)
{
    return entriesJson(entries);
}

json_t* talvekEntriesJson(const TalvekEntries<TalvekSystemEntry>& entries)
{
    return entriesJson(entries);
}

void loadTalvekEntries(const json_t* statusChara, TalvekEntries<TalvekContextEntry>& entries)
{
    loadEntries(statusChara, entries);
}

void loadTalvekEntries(const json_t* statusChara, TalvekEntries<TalvekSystemEntry>& entries)
{
    loadEntries(statusChara, entries);
}

} // namespace mirel::app::gamedata::zym

/*
 * Changes, answers from and serialises one play's companion state. Each setter turns a companion
 * number into an entry with entryOfCompanion and drops the call when that gives null; the new
 * value then goes through writeAndStamp together with the field it belongs to. The getters pass a
 * slot straight to lookups shared with the installation's record. A load lays its values over what
 * is there, so reset has to run first where nothing old may remain.
 */
#include "game/app/gamedata/zym/GameDataContext.h"

#include <jansson.h>

#include "game/app/gamedata/GameDataJson.h"
#include "game/app/util/DebugAssert.h"

namespace mirel::app::gamedata::zym {
namespace {

// Sets or clears bit `position` (taken mod 32, as positions past the mask
// are reported but not refused) and stamps the entry when the mask changed.
void writeMaskBit(TalvekContextEntry& entry, std::uint32_t& mask, std::int32_t position, bool on)
{
    // The cast comes before the remainder so that the shift count is never negative, and the
    // remainder keeps it below the mask's width. Position 35 gives 35 mod 32 = 3, so `bit` is 8.
    const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(position) % ZymDataUtil::kMaskBits);
    writeAndStamp(entry, mask, on ? mask | bit : mask & ~bit);
}

} // namespace

void GameDataContext::reset()
{
    route = 0;
    statusChara.fill(TalvekContextEntry{});
    weaponlist = 0;
}

void GameDataContext::setTalvekEncountered(std::int32_t number, bool on)
{
    TalvekContextEntry* entry = entryOfCompanion(statusChara, number);
    if (entry == nullptr) return;
    writeAndStamp(*entry, entry->statusopen, on);
    // `listbyst` remembers that the encounter opened the list. If setStatusVisible had opened a
    // cleared entry first, this branch is skipped, `listbyst` stays false and a later call with
    // `on` false leaves `listopen` set. From a closed list, on and then off ends with both false.
    if (on && !entry->listopen) {
        entry->listopen = true;
        entry->listbyst = true;
    } else if (!on && entry->listbyst) {
        entry->listopen = false;
        entry->listbyst = false;
    }
}

void GameDataContext::setStatusVisible(std::int32_t number, bool on)
{
    if (TalvekContextEntry* entry = entryOfCompanion(statusChara, number)) {
        writeAndStamp(*entry, entry->listopen, on);
    }
}

void GameDataContext::setKnowPatron(std::int32_t number, bool on)
{
    if (TalvekContextEntry* entry = entryOfCompanion(statusChara, number)) {
        writeAndStamp(*entry, entry->knowpatron, on);
    }
}

void GameDataContext::setKnowHiddenName(std::int32_t number, bool on)
{
    if (TalvekContextEntry* entry = entryOfCompanion(statusChara, number)) {
        writeAndStamp(*entry, entry->knowhiddenname, on);
    }
}

void GameDataContext::setCurrentPatron(std::int32_t number, std::int32_t patron)
{
    if (TalvekContextEntry* entry = entryOfCompanion(statusChara, number)) {
        writeAndStamp(*entry, entry->currentpatron, ZymDataUtil::patronSlot(patron));
    }
}

void GameDataContext::setSkillUsed(std::int32_t number, bool on, std::string_view name)
{
    TalvekContextEntry* entry = entryOfCompanion(statusChara, number);
    if (entry == nullptr) return;
    const std::int32_t skillnum = ZymDataUtil::findTalvekSkill(number, name);
    // A negative position has to stop here: writeMaskBit would take it mod 32 and change an
    // unrelated bit, -1 becoming bit 31.
    if (skillnum < 0) return;
    MIREL_ASSERT(skillnum < 32);
    writeMaskBit(*entry, entry->useskillmask, skillnum, on);
}

void GameDataContext::setSpecialUsed(std::int32_t number, bool on, std::string_view name)
{
    TalvekContextEntry* entry = entryOfCompanion(statusChara, number);
    if (entry == nullptr) return;
    const std::int32_t spnum = ZymDataUtil::findTalvekSpecial(number, name);
    if (spnum < 0) return;
    MIREL_ASSERT(spnum < 32);
    writeMaskBit(*entry, entry->usespecialmask, spnum, on);
}

std::int32_t GameDataContext::getCurrentPatron(std::int32_t slot) const
{
    return currentPatronAt(statusChara, slot);
}

bool GameDataContext::isSkillUsed(std::int32_t slot, std::int32_t bit) const
{
    return maskBitAt(statusChara, &TalvekContextEntry::useskillmask, slot, bit);
}

bool GameDataContext::isSpecialUsed(std::int32_t slot, std::int32_t bit) const
{
    return maskBitAt(statusChara, &TalvekContextEntry::usespecialmask, slot, bit);
}

void GameDataContext::saveJson(std::string& out) const
{
    const JsonValue root(json_object());
    // json_object_set_new takes over the reference it is given, so freeing `root` frees the
    // members too.
    json_object_set_new(root.get(), "route", json_integer(route));
    json_object_set_new(root.get(), "statusChara", talvekEntriesJson(statusChara));
    // With bit 63 set the signed JSON number is negative; the cast back to unsigned in loadJson
    // restores the same 64 bits.
    json_object_set_new(root.get(), "weaponlist", json_integer(static_cast<json_int_t>(weaponlist)));
    out = dumpJson(root.get());
}

void GameDataContext::loadJson(const std::string& text)
{
    const JsonValue root = parseJsonObject(text);
    if (root == nullptr) return;

    if (const json_t* value = json_object_get(root.get(), "route")) {
        route = static_cast<std::int32_t>(integerOrZero(value));
    }
    if (const json_t* value = json_object_get(root.get(), "statusChara")) {
        loadTalvekEntries(value, statusChara);
    }
    if (const json_t* value = json_object_get(root.get(), "weaponlist")) {
        weaponlist = static_cast<std::uint64_t>(integerOrZero(value));
    }
}

} // namespace mirel::app::gamedata::zym

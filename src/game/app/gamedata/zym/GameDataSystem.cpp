/*
 * Holds the rules for changing, querying and storing the progress kept outside any play.
 * changePatron and setPatronUnknown turn a number into a slot, check it before indexing, and ask
 * withFinalPatron about the patron held before the write. The 64-bit words pass through
 * signedInteger on saving and bitsOf on loading, which undo each other. A load replaces only what
 * it finds, so earlier values survive a missing key.
 */
#include "game/app/gamedata/zym/GameDataSystem.h"

#include <limits>

#include <jansson.h>

#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::gamedata::zym {
namespace {

constexpr std::uint64_t kAllBits = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t kAllMaskBits = std::numeric_limits<std::uint32_t>::max();

// True when the companion's table row says its present patron is its final
// one. The present patron is the entry's, or the row's first patron while
// the entry has none; row values are row numbers, one above the slots.
// Without a row there is nothing to test.
bool withFinalPatron(std::int32_t slot, const TalvekSystemEntry& entry)
{
    const auto row = GameDataUtil::findTalvekData(slot + 1);
    if (row == nullptr) return false;
    // A row with patron 4 and final patron 6 gives slot 3 against slot 5 while the entry has none,
    // so the answer is false; once the entry holds slot 5 it is true. A row whose two values are
    // equal gives true from the start.
    const std::int32_t present =
        entry.currentpatron == ZymDataUtil::kNoPatronSlot ? row->patron() - 1 : entry.currentpatron;
    return row->final_patron() - 1 == present;
}

// JSON integers are signed here, so a word with bit 63 set is stored as a negative number, all
// ones as -1. The result is a new reference for a jansson `_new` call to take over.
json_t* signedInteger(std::uint64_t bits)
{
    return json_integer(static_cast<json_int_t>(bits));
}

std::uint64_t bitsOf(const json_t* value)
{
    return static_cast<std::uint64_t>(integerOrZero(value));
}

} // namespace

void GameDataSystem::reset()
{
    prologueflag = false;
    lastepflag = false;
    statusChara.fill(TalvekSystemEntry{});
    weaponlist = 0;
    flowopen.fill(0);
    flowopentime.fill(0);
    seeend = 0;
    brummelstamp = 0;
    jinja = JinjaInfo{};
}

void GameDataSystem::changePatron(std::int32_t number, std::int32_t patron)
{
    const std::int32_t slot = ZymDataUtil::talvekSlot(number);
    if (!isTalvekSlot(slot)) return;
    TalvekSystemEntry& entry = statusChara[static_cast<std::size_t>(slot)];
    // The test sees the patron from before this change, so the move to the final patron goes
    // through and later moves are refused until a reset, a load or a direct write replaces it.
    if (withFinalPatron(slot, entry)) return;
    writeAndStamp(entry, entry.currentpatron, ZymDataUtil::patronSlot(patron));
}

// Whatever the name suggests, true marks the patron as known. Only false reaches the final-patron
// test, so learning the patron needs no table row.
void GameDataSystem::setPatronUnknown(std::int32_t number, bool known)
{
    const std::int32_t slot = ZymDataUtil::talvekSlot(number);
    if (!isTalvekSlot(slot)) return;
    TalvekSystemEntry& entry = statusChara[static_cast<std::size_t>(slot)];
    if (!known && withFinalPatron(slot, entry)) return;
    writeAndStamp(entry, entry.knowpatron, known);
}

std::int32_t GameDataSystem::getCurrentPatron(std::int32_t slot) const
{
    return currentPatronAt(statusChara, slot);
}

bool GameDataSystem::isSkillUsed(std::int32_t slot, std::int32_t bit) const
{
    return maskBitAt(statusChara, &TalvekSystemEntry::useskillmask, slot, bit);
}

bool GameDataSystem::isSpecialUsed(std::int32_t slot, std::int32_t bit) const
{
    return maskBitAt(statusChara, &TalvekSystemEntry::usespecialmask, slot, bit);
}

void GameDataSystem::openAllForDebug()
{
    prologueflag = true;
    lastepflag = true;
    weaponlist = kAllBits;
    for (TalvekSystemEntry& entry : statusChara) {
        entry.listopen = true;
        entry.statusopen = true;
        entry.knowpatron = true;
        entry.knowhiddenname = true;
        // With no patron in the entry, withFinalPatron falls back on the row's first patron, so
        // changePatron works again after this unless that one is also the final one.
        entry.currentpatron = ZymDataUtil::kNoPatronSlot;
        entry.useskillmask = kAllMaskBits;
        entry.usespecialmask = kAllMaskBits;
    }
    brummelstamp = kAllBits;
    flowopen.fill(kAllBits);
}

void GameDataSystem::saveJson(std::string& out) const
{
    const JsonValue root(json_object());
    json_t* object = root.get();
    json_object_set_new(object, "prologueflag", json_boolean(prologueflag));
    json_object_set_new(object, "lastepflag", json_boolean(lastepflag));
    json_object_set_new(object, "statusChara", talvekEntriesJson(statusChara));
    json_object_set_new(object, "weaponlist", signedInteger(weaponlist));
    json_t* words = json_array();
    for (const std::uint64_t word : flowopen) {
        json_array_append_new(words, signedInteger(word));
    }
    json_object_set_new(object, "flowopen", words);
    json_object_set_new(object, "seeend", signedInteger(seeend));
    json_object_set_new(object, "brummelstamp", signedInteger(brummelstamp));
    json_object_set_new(object, "jinja", jinja.toJson());
    out = dumpJson(object);
}

void GameDataSystem::loadJson(const std::string& text)
{
    const JsonValue root = parseJsonObject(text);
    if (root == nullptr) return;
    const json_t* object = root.get();

    if (const json_t* value = json_object_get(object, "prologueflag")) {
        // Only a JSON true sets the flag; a present null or 1 clears it.
        prologueflag = json_is_true(value);
    }
    if (const json_t* value = json_object_get(object, "lastepflag")) {
        lastepflag = json_is_true(value);
    }
    if (const json_t* value = json_object_get(object, "statusChara")) {
        loadTalvekEntries(value, statusChara);
    }
    if (const json_t* value = json_object_get(object, "weaponlist")) {
        weaponlist = bitsOf(value);
    }
    if (const json_t* words = json_object_get(object, "flowopen"); json_is_array(words)) {
        const std::size_t size = json_array_size(words);
        if (size > kFlowWords) {
            MIREL_LOG_WARN("flowopen: %zu elements, only the first %zu kept", size, kFlowWords);
        }
        // A shorter array replaces only the leading words: three elements set words 0 to 2 and
        // leave words 3 to 31 as they were.
        for (std::size_t i = 0; i < size && i < kFlowWords; ++i) {
            flowopen[i] = bitsOf(json_array_get(words, i));
        }
    }
    if (const json_t* value = json_object_get(object, "seeend")) {
        seeend = bitsOf(value);
    }
    if (const json_t* value = json_object_get(object, "brummelstamp")) {
        brummelstamp = bitsOf(value);
    }
    // A missing key gives null here, which JinjaInfo::loadJson turns away as not an object, so
    // `jinja` keeps its values.
    jinja.loadJson(json_object_get(object, "jinja"));
}

} // namespace mirel::app::gamedata::zym

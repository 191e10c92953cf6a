// The companion tags of the story flags: a companion met, its status page
// opened, its patron or hidden name learnt or forgotten, a skill or special
// ability seen. A main handler writes the installation's record first
// (stamped only when a value changes), decides the notice from the play's
// record as it was, then writes the play's record; the revert handlers take
// back the play's record only and post nothing.
//
// Names the record has no place for (not in "talveks", past the ten
// companions, a skill or special not in the companion's list or past bit
// 31) are logged as warnings and change nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "game/app/util/DebugAssert.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/zym/ZymDataUtil.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/tags/KAGStoryFlagRules.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
// Named rather than anonymous: unity builds join this file with others
// whose helpers share these names.
namespace companionflags {

using gamedata::zym::GameDataContext;
using gamedata::zym::GameDataRoot;
using gamedata::zym::TalvekContextEntry;
using gamedata::zym::TalvekSystemEntry;
using gamedata::zym::writeAndStamp;
namespace ZymDataUtil = gamedata::zym::ZymDataUtil;

constexpr std::int32_t kWarn = 300;

void warnRefused(const ScenarioData& data, const char* key, const char* value, const char* why)
{
    kagLogV(kWarn, __FILE__, __LINE__, "warning: @%s %s=%s %s; nothing changed", data.name.c_str(), key, value, why);
}

// A companion a tag names, with its number and record slot.
struct Companion {
    GameDataRoot& root;
    std::int32_t number;
    std::size_t slot;

    TalvekSystemEntry& system() const { return root.system.statusChara[slot]; }
    const TalvekContextEntry& play() const { return root.context.statusChara[slot]; }
};

// The companion of the tag's "name"; none without the attribute or a
// game-data root, and none, with a warning, for a name without a record.
std::optional<Companion> namedCompanion(KagHost& host, const ScenarioData& data)
{
    GameDataRoot* root = host.productData();
    const char* name = findAttribute(data.attributes(), "name");
    if (root == nullptr || name == nullptr) {
        return std::nullopt;
    }
    const std::int32_t number = configListPosition("talveks", name);
    if (number < 0 || number >= ZymDataUtil::kTalvekSlots) {
        warnRefused(data, "name", name, "names no companion record of \"talveks\"");
        return std::nullopt;
    }
    return Companion{*root, number, static_cast<std::size_t>(ZymDataUtil::talvekSlot(number))};
}

void postUnless(KagHost& host, bool alreadyKnown)
{
    if (!alreadyKnown) {
        postStoryFlagNotice(host, kNewTalvekNotice);
    }
}

// A flag learnt: set in the installation's record, the notice when the
// play had not learnt it yet, then set in the play's record.
void learnFlag(KagHost& host, const ScenarioData& data, bool TalvekSystemEntry::*systemFlag,
               bool TalvekContextEntry::*playFlag, void (GameDataContext::*setPlay)(std::int32_t, bool))
{
    if (const std::optional<Companion> companion = namedCompanion(host, data)) {
        TalvekSystemEntry& system = companion->system();
        writeAndStamp(system, system.*systemFlag, true);
        postUnless(host, companion->play().*playFlag);
        (companion->root.context.*setPlay)(companion->number, true);
    }
}

// The play's flag set back to `on`, quietly.
void revertFlag(KagHost& host, const ScenarioData& data, void (GameDataContext::*setPlay)(std::int32_t, bool), bool on)
{
    if (const std::optional<Companion> companion = namedCompanion(host, data)) {
        (companion->root.context.*setPlay)(companion->number, on);
    }
}

// What useSkill and useSpecial differ in.
struct AbilityKind {
    const char* key;
    const char* presentAssertion;
    const char* boundAssertion;
    std::uint32_t TalvekSystemEntry::*systemMask;
    std::uint32_t TalvekContextEntry::*playMask;
    std::int32_t (*find)(std::int32_t, std::string_view);
    void (GameDataContext::*setPlay)(std::int32_t, bool, std::string_view);
};

constexpr AbilityKind kSkill{"skill",
                             "!name.empty() && !skill.empty()",
                             "skillnum < 32",
                             &TalvekSystemEntry::useskillmask,
                             &TalvekContextEntry::useskillmask,
                             &ZymDataUtil::findTalvekSkill,
                             &GameDataContext::setSkillUsed};
constexpr AbilityKind kSpecial{"special",
                               "!name.empty() && !special.empty()",
                               "spnum < 32",
                               &TalvekSystemEntry::usespecialmask,
                               &TalvekContextEntry::usespecialmask,
                               &ZymDataUtil::findTalvekSpecial,
                               &GameDataContext::setSpecialUsed};

struct UsedAbility {
    Companion companion;
    std::string name;
    std::uint32_t bit;
};

// The companion and mask bit of the skill (special) the tag names. A
// missing name or ability and a position past bit 31 raise their
// assertions; those and an ability not in the companion's list give none.
std::optional<UsedAbility> namedAbility(KagHost& host, const ScenarioData& data, const AbilityKind& kind)
{
    const char* name = findAttribute(data.attributes(), "name");
    const char* ability = findAttribute(data.attributes(), kind.key);
    if (name == nullptr || *name == '\0' || ability == nullptr || *ability == '\0') {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, kind.presentAssertion);
        return std::nullopt;
    }
    const std::optional<Companion> companion = namedCompanion(host, data);
    if (!companion) {
        return std::nullopt;
    }
    const std::int32_t position = kind.find(companion->number, ability);
    if (position < 0) {
        warnRefused(data, kind.key, ability, "is not in the companion's list");
        return std::nullopt;
    }
    if (position >= ZymDataUtil::kMaskBits) {
        // A shift by 32 or more has no bit to set.
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, kind.boundAssertion);
        warnRefused(data, kind.key, ability, "has no bit below 32");
        return std::nullopt;
    }
    return UsedAbility{*companion, ability, 1u << static_cast<std::uint32_t>(position)};
}

void useAbility(KagHost& host, const ScenarioData& data, const AbilityKind& kind)
{
    if (const std::optional<UsedAbility> used = namedAbility(host, data, kind)) {
        TalvekSystemEntry& system = used->companion.system();
        writeAndStamp(system, system.*kind.systemMask, system.*kind.systemMask | used->bit);
        postUnless(host, (used->companion.play().*kind.playMask & used->bit) != 0);
        (used->companion.root.context.*kind.setPlay)(used->companion.number, true, used->name);
    }
}

void revertAbility(KagHost& host, const ScenarioData& data, const AbilityKind& kind)
{
    if (const std::optional<UsedAbility> used = namedAbility(host, data, kind)) {
        (used->companion.root.context.*kind.setPlay)(used->companion.number, false, used->name);
    }
}

} // namespace companionflags

int KagScenario::tag_encountTalvek(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    if (const std::optional<companionflags::Companion> companion =
            companionflags::namedCompanion(hostOf(context), *data)) {
        // Only the status page decides the stamp; the list opens with it.
        gamedata::zym::TalvekSystemEntry& system = companion->system();
        gamedata::zym::writeAndStamp(system, system.statusopen, true);
        system.listopen = true;
        companionflags::postUnless(hostOf(context), companion->play().statusopen);
        companion->root.context.setTalvekEncountered(companion->number, true);
    }
    return 1;
}

int KagScenario::tag_canSeeStatusMenu(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::learnFlag(hostOf(context), *data, &companionflags::TalvekSystemEntry::listopen,
                              &companionflags::TalvekContextEntry::listopen,
                              &companionflags::GameDataContext::setStatusVisible);
    return 1;
}

int KagScenario::tag_knowPatronName(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::learnFlag(hostOf(context), *data, &companionflags::TalvekSystemEntry::knowpatron,
                              &companionflags::TalvekContextEntry::knowpatron,
                              &companionflags::GameDataContext::setKnowPatron);
    return 1;
}

int KagScenario::tag_unknownpatron(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    if (const std::optional<companionflags::Companion> companion =
            companionflags::namedCompanion(hostOf(context), *data)) {
        companion->root.system.setPatronUnknown(companion->number, false);
        companionflags::postUnless(hostOf(context), !companion->play().knowpatron);
        companion->root.context.setKnowPatron(companion->number, false);
    }
    return 1;
}

int KagScenario::tag_knowHiddenName(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::learnFlag(hostOf(context), *data, &companionflags::TalvekSystemEntry::knowhiddenname,
                              &companionflags::TalvekContextEntry::knowhiddenname,
                              &companionflags::GameDataContext::setKnowHiddenName);
    return 1;
}

int KagScenario::tag_useSkill(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::useAbility(hostOf(context), *data, companionflags::kSkill);
    return 1;
}

int KagScenario::tag_useSpecial(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::useAbility(hostOf(context), *data, companionflags::kSpecial);
    return 1;
}

int KagScenario::revert_encountTalvek(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::revertFlag(hostOf(context), *data, &companionflags::GameDataContext::setTalvekEncountered, false);
    return 1;
}

int KagScenario::revert_canSeeStatusMenu(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::revertFlag(hostOf(context), *data, &companionflags::GameDataContext::setStatusVisible, false);
    return 1;
}

int KagScenario::revert_knowPatronName(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::revertFlag(hostOf(context), *data, &companionflags::GameDataContext::setKnowPatron, false);
    return 1;
}

int KagScenario::revert_unknownpatron(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::revertFlag(hostOf(context), *data, &companionflags::GameDataContext::setKnowPatron, true);
    return 1;
}

int KagScenario::revert_knowHiddenName(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::revertFlag(hostOf(context), *data, &companionflags::GameDataContext::setKnowHiddenName, false);
    return 1;
}

int KagScenario::revert_useSkill(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::revertAbility(hostOf(context), *data, companionflags::kSkill);
    return 1;
}

int KagScenario::revert_useSpecial(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    companionflags::revertAbility(hostOf(context), *data, companionflags::kSpecial);
    return 1;
}

KagTagFamily storyFlagsTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"encountTalvek", nullptr, &KagScenario::tag_encountTalvek, &KagScenario::revert_encountTalvek,
         KagCommandType::storyFlag},
        {"encounttalvek", "encountTalvek", nullptr, nullptr, KagCommandType::storyFlag},
        {"useSkill", nullptr, &KagScenario::tag_useSkill, &KagScenario::revert_useSkill, KagCommandType::storyFlag},
        {"useskill", "useSkill", nullptr, nullptr, KagCommandType::storyFlag},
        {"useSpecial", nullptr, &KagScenario::tag_useSpecial, &KagScenario::revert_useSpecial,
         KagCommandType::storyFlag},
        {"usespecial", "useSpecial", nullptr, nullptr, KagCommandType::storyFlag},
        {"knowPatronName", nullptr, &KagScenario::tag_knowPatronName, &KagScenario::revert_knowPatronName,
         KagCommandType::storyFlag},
        {"knowpatronname", "knowPatronName", nullptr, nullptr, KagCommandType::storyFlag},
        {"unknownpatron", nullptr, &KagScenario::tag_unknownpatron, &KagScenario::revert_unknownpatron,
         KagCommandType::storyFlag},
        {"knowHiddenName", nullptr, &KagScenario::tag_knowHiddenName, &KagScenario::revert_knowHiddenName,
         KagCommandType::storyFlag},
        {"knowhiddenname", "knowHiddenName", nullptr, nullptr, KagCommandType::storyFlag},
        {"canSeeStatusMenu", nullptr, &KagScenario::tag_canSeeStatusMenu, &KagScenario::revert_canSeeStatusMenu,
         KagCommandType::storyFlag},
        {"canseeStatusMenu", "canSeeStatusMenu", nullptr, nullptr, KagCommandType::storyFlag},
        {"canseestatusmenu", "canSeeStatusMenu", nullptr, nullptr, KagCommandType::storyFlag},
    };
    return kTags;
}

} // namespace mirel::app::krkrz

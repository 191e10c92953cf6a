// The story-flag tags beside the companion ones: a weapon seen, a
// companion's patron changed, the route chosen, a picture shown and a
// flowchart node opened. useWeapon and the patron changes have revert
// handlers that take back the play's state; the other three are plain tags
// that jumps do not visit.
#include <cstdint>
#include <optional>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/zym/ZymDataUtil.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStoryFlagRules.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
// Named rather than anonymous: unity builds join this file with others
// whose helpers share these names.
namespace itemflags {

using gamedata::zym::GameDataRoot;
namespace ZymDataUtil = gamedata::zym::ZymDataUtil;

constexpr std::int32_t kWarn = 300;
constexpr std::int32_t kFlowFlagsPerWord = 32;

// A patron tag's fixed companion, the patron it gives and the patron its
// revert handler gives back.
struct PatronChange {
    std::int32_t companion;
    std::int32_t patron;
    std::int32_t revertedPatron;
};

constexpr PatronChange kZadizu{0, 4, 0};
constexpr PatronChange kYunn{0, 1, 0};
constexpr PatronChange kPelora{4, 2, 6};
constexpr PatronChange kRiveziZadizu{2, 4, 1};

// The installation's record keeps a companion with its final patron; the
// play's record always takes the change. The notice does not ask whether
// the patron was already the same.
void changePatron(KagHost& host, const PatronChange& change)
{
    if (GameDataRoot* root = host.productData()) {
        root->system.changePatron(change.companion, change.patron);
        root->context.setCurrentPatron(change.companion, change.patron);
        postStoryFlagNotice(host, kNewTalvekNotice);
    }
}

void revertPatron(KagHost& host, const PatronChange& change)
{
    if (GameDataRoot* root = host.productData()) {
        root->context.setCurrentPatron(change.companion, change.revertedPatron);
    }
}

// A weapon the tag names: its bit in both weapon lists (0 without a slot).
struct Weapon {
    GameDataRoot& root;
    std::uint64_t bit;
};

// None without "name" or a game-data root; none, with a warning, for a
// name not in "weapons".
std::optional<Weapon> namedWeapon(KagHost& host, const ScenarioData& data)
{
    GameDataRoot* root = host.productData();
    const char* name = findAttribute(data.attributes(), "name");
    if (root == nullptr || name == nullptr) {
        return std::nullopt;
    }
    const std::int32_t number = configListPosition("weapons", name);
    if (number < 0) {
        kagLogV(kWarn, __FILE__, __LINE__, "warning: @%s name=%s is not in \"weapons\"; nothing changed",
                data.name.c_str(), name);
        return std::nullopt;
    }
    const std::int32_t slot = ZymDataUtil::weaponSlot(number);
    return Weapon{*root, slot == ZymDataUtil::kNoWeaponSlot ? 0 : std::uint64_t{1} << slot};
}

} // namespace itemflags

int KagScenario::tag_useWeapon(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    const std::optional<itemflags::Weapon> weapon = itemflags::namedWeapon(hostOf(context), *data);
    if (!weapon) {
        return 1;
    }
    // A weapon without a slot has no bit but is still announced.
    weapon->root.system.weaponlist |= weapon->bit;
    if (weapon->bit != 0 && (weapon->root.context.weaponlist & weapon->bit) != 0) {
        return 1;
    }
    postStoryFlagNotice(hostOf(context), kNewWeaponNotice);
    weapon->root.context.weaponlist |= weapon->bit;
    return 1;
}

int KagScenario::revert_useWeapon(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    if (const std::optional<itemflags::Weapon> weapon = itemflags::namedWeapon(hostOf(context), *data)) {
        weapon->root.context.weaponlist &= ~weapon->bit;
    }
    return 1;
}

int KagScenario::tag_changePatronZadizu(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    itemflags::changePatron(hostOf(context), itemflags::kZadizu);
    return 1;
}

int KagScenario::tag_changepatronyunn(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    itemflags::changePatron(hostOf(context), itemflags::kYunn);
    return 1;
}

int KagScenario::tag_changePatronPelora(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    itemflags::changePatron(hostOf(context), itemflags::kPelora);
    return 1;
}

int KagScenario::tag_changeRiveziPatronZadizu(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    itemflags::changePatron(hostOf(context), itemflags::kRiveziZadizu);
    return 1;
}

// Shared by "changePatronZadizu" and "changepatronyunn": both give
// companion 0 back patron 0.
int KagScenario::revert_changePatronZadizu(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    itemflags::revertPatron(hostOf(context), itemflags::kZadizu);
    return 1;
}

int KagScenario::revert_changePatronPelora(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    itemflags::revertPatron(hostOf(context), itemflags::kPelora);
    return 1;
}

int KagScenario::revert_changeRiveziPatronZadizu(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    itemflags::revertPatron(hostOf(context), itemflags::kRiveziZadizu);
    return 1;
}

int KagScenario::tag_selectroute(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    const char* name = findAttribute(data->attributes(), "route");
    gamedata::zym::GameDataRoot* root = hostOf(context).productData();
    if (name == nullptr || root == nullptr) {
        return 1;
    }
    if (const std::int32_t route = routeOfHeroineName(name); route >= 0) {
        root->context.route = route;
    }
    return 1;
}

int KagScenario::tag_displayedon(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    const char* storage = findAttribute(data->attributes(), "storage");
    if (gamedata::cmn::GameDataRoot* root = hostOf(context).commonData(); root != nullptr && storage) {
        root->system.openPicture(storage);
    }
    return 1;
}

int KagScenario::tag_openflowchart(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    const char* text = findAttribute(data->attributes(), "no");
    gamedata::zym::GameDataRoot* root = hostOf(context).productData();
    if (text == nullptr || root == nullptr) {
        return 1;
    }
    const std::int32_t node = flowNodeNumber(text);
    if (node < 0) {
        // Past node 1023 the flag would land beyond the 32 flow words.
        kagLogV(itemflags::kWarn, __FILE__, __LINE__,
                "warning: @%s no=%s is no flowchart node (0 to 1023); nothing changed", data->name.c_str(), text);
        return 1;
    }
    const auto index = static_cast<std::size_t>(node);
    root->system.flowopen[index / itemflags::kFlowFlagsPerWord] |= std::uint64_t{1}
                                                                   << (index % itemflags::kFlowFlagsPerWord);
    root->system.flowopentime[index] = gamedata::zym::nowSeconds();
    return 1;
}

// "selectroute" has no revert of its own yet: a placeholder that logs the
// tag and completes.
template <int Group>
int KagScenario::placeholderRevertTag(KagExecContext*, ScenarioData* data, int)
{
    logTag(*data);
    return 1;
}

KagTagFamily storyFlagsOtherTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"selectroute", nullptr, &KagScenario::tag_selectroute, &KagScenario::placeholderRevertTag<0>,
         KagCommandType::none},
        {"displayedon", nullptr, &KagScenario::tag_displayedon, nullptr, KagCommandType::none},
        {"useWeapon", nullptr, &KagScenario::tag_useWeapon, &KagScenario::revert_useWeapon, KagCommandType::storyFlag},
        {"useweapon", "useWeapon", nullptr, nullptr, KagCommandType::storyFlag},
        {"changePatronZadizu", nullptr, &KagScenario::tag_changePatronZadizu, &KagScenario::revert_changePatronZadizu,
         KagCommandType::storyFlag},
        {"changepatronyunn", nullptr, &KagScenario::tag_changepatronyunn, &KagScenario::revert_changePatronZadizu,
         KagCommandType::storyFlag},
        {"changePatronPelora", nullptr, &KagScenario::tag_changePatronPelora, &KagScenario::revert_changePatronPelora,
         KagCommandType::storyFlag},
        {"changeRiveziPatronZadizu", nullptr, &KagScenario::tag_changeRiveziPatronZadizu,
         &KagScenario::revert_changeRiveziPatronZadizu, KagCommandType::storyFlag},
        {"openflowchart", nullptr, &KagScenario::tag_openflowchart, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz

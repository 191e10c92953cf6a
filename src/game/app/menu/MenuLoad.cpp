/*
 * Builds the list of loadable saves, draws its rows and records what the player decides on.
 * initListInfo fills items_, and the row set-up and the decision handler both index into that same
 * vector, so an index is only valid until the next rebuild. A decision ends either as a pick, held
 * in the chosen fields and pickMade, or as a deletion target. While either is pending, further
 * decisions are ignored.
 */
#include "game/app/menu/MenuLoad.h"

#include <algorithm>

#include "dravel/fw/time/ScopeTimer.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu {
namespace {

using saveload::SaveloadManager;

constexpr const char* kPlainBackgrounds[] = {"bg", "bg_sel", "bg_focus", "bg_sel2"};
constexpr const char* kAutosaveBackgrounds[] = {"bg_a", "bg_sel_a", "bg_focus_a", "bg_sel2_a"};

// Missing game data counts as auto-saving switched off.
bool autosaveEnabled()
{
    const gamedata::zym::GameDataRoot* product = gamedata::zym::GameDataRoot::instance();
    return product != nullptr && product->autosave.enableautosaveall;
}

// The record of the last auto-save position goes with the auto-save.
void forgetLastAutosave()
{
    if (gamedata::zym::GameDataRoot* product = gamedata::zym::GameDataRoot::instance()) {
        product->frameText2.clear();
        product->frameText3.clear();
        product->frameText4.clear();
        product->frameValue14 = -1;
        product->frameValue15 = -1;
        product->frameValue16 = -1;
    }
}

} // namespace

std::vector<MenuSaveLoadBase::SlotItem> MenuLoad::listItems(const SaveloadManager& saves, bool autosaveOn, bool refresh)
{
    std::vector<SlotItem> items;
    const std::int32_t stage = refresh ? SavedataInfo::kRebuilt : SavedataInfo::kHasSave;
    const auto add = [&items, stage](std::int32_t slot, std::int32_t type, const saveload::GameDataInfo& data) {
        SlotItem item;
        item.info = std::make_shared<SavedataInfo>();
        item.hasData = true;
        item.data = data;
        item.type = type;
        item.slot = slot;
        item.info->slot = slot;
        item.info->type = type;
        item.info->stage = stage;
        item.info->wantsPicture = true;
        items.push_back(std::move(item));
    };
    // The auto-save has no slot number and carries -1, so its type is what tells it apart. Its
    // data is only dereferenced after hasExSlotData has confirmed it.
    if (autosaveOn && saves.hasExSlotData(kTypeAutosave)) {
        add(-1, kTypeAutosave, *saves.getExSlotInfo(kTypeAutosave));
    }
    logGameDataList(saves);
    std::int32_t numbered = 0;
    for (const auto& [slot, data] : saves.gameDataList()) {
        // The counter is compared before it is raised, so exactly kSlotCount entries pass: with a
        // limit of 3, the fourth ends the loop. The cut follows the manager's order, before the
        // sort by time.
        if (numbered++ == SaveloadManager::kSlotCount) {
            break;
        }
        add(slot, kTypeSlot, data);
    }
    // Type decides first, then the later save time: numbered saves with times 10, 30 and 20 come
    // out as 30, 20, 10. Equal times keep the manager's order.
    std::stable_sort(items.begin(), items.end(), [](const SlotItem& a, const SlotItem& b) {
        if (a.type != b.type) {
            return a.type < b.type;
        }
        return a.data.saveTime > b.data.saveTime;
    });
    return items;
}

std::int32_t MenuLoad::initListInfo(bool refresh)
{
    const dravel::fw::time::ScopeTimer timer("<load::initListInfo> %g ms", 1000.0, 1.0);
    // Cleared first, so that without a manager the result is an empty list and not the previous
    // one.
    items_.clear();
    if (const SaveloadManager* saves = SaveloadManager::instance()) {
        items_ = listItems(*saves, autosaveEnabled(), refresh);
    }
    // Follows the rebuild because the pictures are reset to the new item count.
    resetPictures(items_.size());
    return static_cast<std::int32_t>(items_.size());
}

const char* MenuLoad::viewName() const
{
    // titleSwitch has a say only in the layout variant.
    if (!layoutVariant_) {
        return "loadgame";
    }
    return titleSwitch ? "f_loadgame2" : "f_loadgame";
}

void MenuLoad::onSetup()
{
    pickMade = false;
    openList({kItemNodes, !layoutVariant_ || titleSwitch, viewName(), "lst_load", "lit_load"});
}

void MenuLoad::onTerm()
{
    MenuSaveLoadBase::onTerm();
    pickMade = false;
}

void MenuLoad::close()
{
    endPick();
    pickMade = false;
}

void MenuLoad::setupListItem(tvn::gui::GuiNode* node, std::int32_t index)
{
    const dravel::fw::time::ScopeTimer timer("<load::setupListItem> %g ms", 1000.0, 1.0);
    if (node == nullptr || index < 0 || index >= static_cast<std::int32_t>(items_.size())) {
        return;
    }
    bindItem(node, index);
    const SlotItem& item = items_[static_cast<std::size_t>(index)];
    // Runs until the function returns, so it times the texts and the icon and background
    // switching, inside the span of the first timer.
    const dravel::fw::time::ScopeTimer texts("<load::setupListItem::WAIT_THUMBNAIL> %g ms", 1000.0, 1.0);
    showSaveTexts(node, item.data);
    const bool autosave = item.type == kTypeAutosave;
    if (autosave) {
        MenuApi::setImageIndex(node, "icon_mode", 1);
    }
    MenuApi::setVisible(node, "icon_mode", autosave);
    // Both sets are written for every row, so a node that showed the other kind before ends up
    // with the right backgrounds.
    for (const char* name : kAutosaveBackgrounds) {
        MenuApi::setVisible(node, name, autosave);
    }
    for (const char* name : kPlainBackgrounds) {
        MenuApi::setVisible(node, name, !autosave);
    }
}

void MenuLoad::onItemDecided(std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(items_.size()) || deletionTarget >= 0 || pickMade) {
        return;
    }
    const SlotItem& item = items_[static_cast<std::size_t>(index)];
    if (!takeDeletionRequest()) {
        // The choice is complete and input is off before pickMade announces it. For the auto-save
        // the recorded slot is -1, so a reader has to look at chosenType too.
        chosenIndex = index;
        chosenType = item.type;
        chosenSlot = item.slot;
        setInputEnabled(false);
        playPickSound();
        pickMade = true;
        return;
    }
    if (item.type == kTypeAutosave) {
        // The item's own slot, -1, would read as no deletion in the tests for deletionTarget >= 0,
        // so the context number stands in for it.
        deletionTarget = kAutosaveContext;
        forgetLastAutosave();
    } else {
        deletionTarget = item.slot;
    }
    MenuSoundPlayer::instance().playSe(kSeDecide);
}

} // namespace mirel::app::menu

/*
 * Turns the save manager's slot list into menu rows and records which row the player decides on.
 * The base's setup calls initListInfo, which builds items_; the base then hands row nodes to
 * setupListItem and decisions to onItemDecided. A decision ends either in deletionTarget, which
 * the base's update acts on, or in choice and chosenSlot with input locked. While either is set,
 * further decisions are dropped, so a recorded choice blocks the list until close() or onTerm
 * clears it.
 */
#include "game/app/menu/MenuSave.h"

#include <algorithm>

#include "dravel/fw/time/ScopeTimer.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu {
namespace {

using saveload::SaveloadManager;

} // namespace

std::vector<MenuSaveLoadBase::SlotItem> MenuSave::listItems(const SaveloadManager& saves, bool refresh)
{
    std::vector<SlotItem> items;
    const auto& list = saves.gameDataList();
    logGameDataList(saves);
    if (static_cast<std::int32_t>(list.size()) < SaveloadManager::kSlotCount) {
        SlotItem entry;
        entry.info = std::make_shared<SavedataInfo>();
        entry.info->stage = SavedataInfo::kNewSave;
        entry.type = kTypeAutosave;
        items.push_back(std::move(entry));
    }
    for (const auto& [slot, data] : list) {
        SlotItem item;
        item.info = std::make_shared<SavedataInfo>();
        item.hasData = true;
        item.data = data;
        item.type = kTypeSlot;
        item.slot = slot;
        // The info repeats the slot and type because its destructor passes them to
        // releaseThumbnail.
        item.info->slot = slot;
        item.info->type = kTypeSlot;
        item.info->stage = refresh ? SavedataInfo::kRebuilt : SavedataInfo::kHasSave;
        item.info->wantsPicture = true;
        items.push_back(std::move(item));
    }
    // The new-save entry first, then newest first.
    std::stable_sort(items.begin(), items.end(), [](const SlotItem& a, const SlotItem& b) {
        if (a.hasData != b.hasData) {
            return !a.hasData;
        }
        // Saves at times 100, 300 and 200 come out as 300, 200, 100; equal times keep the
        // manager's order because the sort is stable.
        return a.data.saveTime > b.data.saveTime;
    });
    return items;
}

std::int32_t MenuSave::initListInfo(bool refresh)
{
    items_.clear();
    if (const SaveloadManager* saves = SaveloadManager::instance()) {
        items_ = listItems(*saves, refresh);
    }
    resetPictures(items_.size());
    return static_cast<std::int32_t>(items_.size());
}

void MenuSave::onSetup()
{
    // titleSwitch has to be set before this runs: it is read here and again by MenuSaveH's
    // viewName().
    openList({kItemNodes, titleSwitch, viewName(), "lst_save", "lit_save"});
}

void MenuSave::onTerm()
{
    MenuSaveLoadBase::onTerm();
    choice = kChoiceNone;
}

void MenuSave::close()
{
    endPick();
    choice = kChoiceNone;
}

void MenuSave::setupListItem(tvn::gui::GuiNode* node, std::int32_t index)
{
    const dravel::fw::time::ScopeTimer timer("<save::setupListItem> %g ms", 1000.0, 1.0);
    if (node == nullptr || index < 0 || index >= static_cast<std::int32_t>(items_.size())) {
        return;
    }
    bindItem(node, index);
    const SlotItem& item = items_[static_cast<std::size_t>(index)];
    if (item.info->stage == SavedataInfo::kNewSave) {
        MenuApi::setVisible(node, "data", false);
        MenuApi::setVisible(node, "no_data", true);
        // If the text lookup finds no row, the key itself is displayed.
        const auto row = gamedata::GameDataUtil::findUistring("m_save_newslot");
        MenuApi::setText(node, "txt_new", row != nullptr ? row->string() : "m_save_newslot");
        return;
    }
    const dravel::fw::time::ScopeTimer texts("<save::setupListItem::WAIT_THUMBNAIL> %g ms", 1000.0, 1.0);
    showSaveTexts(node, item.data);
    MenuApi::setVisible(node, "data", true);
    MenuApi::setVisible(node, "no_data", false);
}

void MenuSave::onItemDecided(std::int32_t index)
{
    // An index of -1 arrives when a clicked item has no list interface.
    if (index < 0 || index >= static_cast<std::int32_t>(items_.size()) || deletionTarget >= 0 ||
        choice != kChoiceNone) {
        return;
    }
    const SlotItem& item = items_[static_cast<std::size_t>(index)];
    if (takeDeletionRequest()) {
        // Among the rows listItems builds, the new-save entry is the one not typed kTypeSlot, so a
        // delete request on it is refused here.
        if (item.type < kTypeSlot) {
            MIREL_LOG_WARN("SaveでAuto,Quickを削除しようとしました");
            MenuSoundPlayer::instance().playSe(kSeError);
        } else {
            deletionTarget = item.slot;
            MenuSoundPlayer::instance().playSe(kSeDecide);
        }
        return;
    }
    chosenIndex = index;
    chosenType = item.type;
    // For the new-save entry this value is provisional; the free slot found below replaces it.
    chosenSlot = item.slot;
    setInputEnabled(false);
    playPickSound();
    if (item.hasData) {
        choice = kChoiceExisting;
        return;
    }
    const SaveloadManager* saves = SaveloadManager::instance();
    // A missing manager gives -1 and so takes the same failure path as having no free slot.
    const std::int32_t free = saves != nullptr ? saves->getEmptyContextNum() : -1;
    if (free < 0) {
        // No pick: the list takes input again instead of staying locked.
        MIREL_LOG_ERROR("failed to create new save data");
        setInputEnabled(true);
        return;
    }
    chosenSlot = free;
    choice = kChoiceNew;
}

} // namespace mirel::app::menu

/*
 * Runs the list screen shared by the save and load menus as a step machine driven by update().
 * Setup builds the items, hooks up the listeners and locks input; update() then waits for the
 * manager, fills the rows, and unlocks input once the menu has opened. From the idle step it
 * leaves for a deletion or for a refresh that reloads the manager's list, and both return to idle.
 * Key presses, clicks and focus changes leave flags or call onItemDecided, and the steps pick the
 * results up on a later update. onTerm undoes the setup, including the handlers that hold this
 * object.
 */
#include "game/app/menu/MenuSaveLoadBase.h"

#include <algorithm>
#include <iterator>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/time/ScopeTimer.h"
#include "dravel/fw/view/View.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"
#include "game/app/view/ViewBase.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListItemComponent.h"

namespace mirel::app::menu {
namespace {

using saveload::SaveloadManager;
using tvn::gui::GuiNode;

constexpr const char* kBackAction = "to_back";
constexpr const char* kSlotListTextures[] = {"icon_savelavel", "icon_savemode"};

// A missing manager counts as not busy, so the steps that wait on this can't hang without one.
bool managerBusy()
{
    const SaveloadManager* saves = SaveloadManager::instance();
    return saves != nullptr && saves->isBusy();
}

GuiNode* itemNode(tvn::gui::IGuiListComponent* list, std::int32_t index)
{
    tvn::gui::IGuiListItemComponent* item = list != nullptr ? list->getItem(index) : nullptr;
    return item != nullptr ? item->getNode() : nullptr;
}

void showSlotNode(GuiNode* node, bool shown)
{
    if (node != nullptr) {
        shown ? node->show(true) : node->hide(true);
    }
}

} // namespace

void MenuSaveLoadBase::SlotPicture::reset()
{
    texture.reset();
    pixels.reset();
    index = -1;
    width = 0;
    height = 0;
    node = nullptr;
}

MenuSaveLoadBase::SavedataInfo::~SavedataInfo()
{
    // A slot of -1 with kTypeSlot means no thumbnail to give back. Slot 7 with kTypeSlot is
    // released, and so is slot -1 with any other type. The infos are held by shared_ptr, so this
    // runs when the last holder lets go.
    if (SaveloadManager* saves = SaveloadManager::instance(); saves != nullptr && (slot >= 0 || type != kTypeSlot)) {
        saves->releaseThumbnail(slot, type);
    }
}

// The layout may be gone by now: its behaviours go in onTerm, which the
// owner runs when it closes.
MenuSaveLoadBase::~MenuSaveLoadBase()
{
    // onTerm makes the same call; this one covers an object destroyed without it.
    releasePictureRequest();
}

void MenuSaveLoadBase::onSetup()
{
    const dravel::fw::time::ScopeTimer timer("<saveloadbase::onSetup> %g ms", 1000.0, 1.0);
    const SaveloadManager* saves = SaveloadManager::instance();
    if (saves == nullptr || !saves->isInitedGameDataList()) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__,
                                         "saveload::SaveloadManager::instance()->isInitedGameDataList()");
    }
    // A second setup without onTerm in between must first unhook this object from the list it
    // still holds.
    if (list_ != nullptr) {
        list_->removeBehavior(this);
        list_ = nullptr;
    }
    pictures_.clear();
    // The items have to exist before preSetupList, which compares node indices with items_.size().
    initListInfo(false);
    list_ = MenuApi::findListNode(findChild("menu_root"), nullptr);
    preSetupList();
    layout()->addButtonBehavior(this, orlet::OlQID());
    view::layoutnodes::setTimeLineListener(layout(), orlet::OlQID(), this, true);
    // Tells onTerm that there are layout listeners to remove.
    behaviorsOn_ = true;
    closeRequest = false;
    dialogId_ = 0;
    step_ = kStepFirst;
    setInputEnabled(false);
    // The filling step stays put until this turns true, so input can't be unlocked before the menu
    // has opened.
    opened_ = false;
}

void MenuSaveLoadBase::preSetupList()
{
    const dravel::fw::time::ScopeTimer timer("<saveloadbase::preSetupList> %g ms", 1000.0, 1.0);
    if (list_ == nullptr) {
        return;
    }
    list_->addBehavior(this);
    const std::int32_t nodes = list_->getItemCount();
    for (std::int32_t i = 0; i < nodes; ++i) {
        GuiNode* node = itemNode(list_, i);
        if (node == nullptr) {
            continue;
        }
        // With 100 nodes and 5 items, nodes 0 to 4 are shown and 5 to 99 are hidden.
        const bool used = i < static_cast<std::int32_t>(items_.size());
        showSlotNode(node, used);
        if (used) {
            MenuApi::setVisible(node, "focus", false);
        }
    }
    list_->setCursorIndex(0);
    list_->setScrollPosition(0.0f, 0.0f);
}

void MenuSaveLoadBase::onTerm()
{
    if (list_ != nullptr) {
        for (std::int32_t i = 0; i < list_->getItemCount(); ++i) {
            // The image nodes let go of their textures before pictures_ is cleared further down.
            if (tvn::gui::IGuiImageNode* image = MenuApi::findImageNode(itemNode(list_, i), "img_thumb")) {
                image->releaseTexture();
            }
        }
        list_->removeBehavior(this);
    }
    // The layout can already be gone here, and then there is nothing left to unhook from.
    if (behaviorsOn_ && layout() != nullptr) {
        layout()->removeButtonBehavior(this, orlet::OlQID());
        view::layoutnodes::setTimeLineListener(layout(), orlet::OlQID(), this, false);
    }
    behaviorsOn_ = false;
    releasePictureRequest();
    // Dropping the items also destroys infos nobody else holds, which releases their thumbnails.
    items_.clear();
    pictures_.clear();
    previousPictures_.clear();
    closeRequest = false;
    dialogId_ = 0;
    list_ = nullptr;
    deleteKeyIndex_ = -1;
    step_ = kStepFirst;
    abandonDeletion();
    detachView();
}

void MenuSaveLoadBase::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kSlotListTextures, static_cast<std::int32_t>(std::size(kSlotListTextures)));
}

bool MenuSaveLoadBase::onInputEnd(std::int32_t count, std::int32_t type)
{
    if (layout() == nullptr || !isOpen() || deletionTarget >= 0 || count <= 0) {
        return false;
    }
    // A stored debug code lasts until the next input that gets past the checks above, or until
    // takeDeletionRequest consumes it.
    debugActionCode_ = 0;
    if (type != kInputBack || !isQuickRelease()) {
        return false;
    }
    // A repeated back press is swallowed, so the cancel sound does not play again.
    if (closeRequest) {
        return true;
    }
    // With this setting on, back does not close the menu: it arms a deletion, and the next decided
    // item becomes its target.
    if (dravel::fw::util::DravelConfig::getAppBool("debug_test_delete_savedata", false)) {
        debugActionCode_ = kInputBack;
        return true;
    }
    // The key takes the same route as the on-screen back button, so both leave the same state
    // behind.
    onButtonClicked(orlet::OlQID(kBackAction));
    MenuSoundPlayer::instance().playSe(kSeCancel);
    return true;
}

void MenuSaveLoadBase::closeOnCancel()
{
    // Cancel is ignored while a deletion is pending or running and during a refresh, because those
    // steps still work on the list.
    if (deletionTarget < 0 && step_ <= kStepIdle) {
        MenuBase::closeOnCancel();
    }
}

void MenuSaveLoadBase::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                       std::int32_t)
{
    onButtonClicked(param);
}

void MenuSaveLoadBase::onButtonClicked(const orlet::OlQID& param)
{
    if (param == orlet::OlQID(kBackAction)) {
        // Closing is only requested here; input goes off so that no item can be picked in the
        // meantime.
        closeRequest = true;
        setInputEnabled(false);
    }
}

void MenuSaveLoadBase::onItemCreated(tvn::gui::ListItemComponentNode* item)
{
    if (tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item)) {
        face->setItemEnabled(true);
    }
}

void MenuSaveLoadBase::onItemClicked(tvn::gui::ListItemComponentNode* item)
{
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    onItemDecided(face != nullptr ? face->getIndex() : -1);
}

void MenuSaveLoadBase::onCursorMoved(GuiNode*, std::int32_t index)
{
    GuiNode* listNode = list_ != nullptr ? list_->getNode() : nullptr;
    if (listNode == nullptr || index < 0 || index >= static_cast<std::int32_t>(items_.size()) ||
        (listNode->getName() != orlet::OlQID("lst_load") && listNode->getName() != orlet::OlQID("lst_save"))) {
        return;
    }
    // The old marker is hidden before the new one is shown. When both indices are the same, the
    // reverse order would leave the row without its marker.
    MenuApi::setVisible(itemNode(list_, focusedIndex_), "focus", false);
    focusedIndex_ = index;
    MenuApi::setVisible(itemNode(list_, focusedIndex_), "focus", true);
}

void MenuSaveLoadBase::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    const auto* named = dynamic_cast<const GuiNode*>(node);
    if (named != nullptr) {
        MIREL_LOG_DEBUG("[onEndAnimation] label:%s  name:%s  tag:%s", label.c_str(), named->getName().c_str(),
                        named->getTag().c_str());
    }
}

std::int32_t MenuSaveLoadBase::listNodeCount()
{
    return list_ != nullptr ? list_->getItemCount() : 0;
}

void MenuSaveLoadBase::fillItem(std::int32_t index)
{
    setupListItem(itemNode(list_, index), index);
}

// Fills every row in one call, unlike the gradual filling at opening. With 100 nodes and 12 items
// it fills rows 0 to 11 and leaves itemsFilled_ at 12.
void MenuSaveLoadBase::setupList()
{
    const std::int32_t count = std::min<std::int32_t>(listNodeCount(), static_cast<std::int32_t>(items_.size()));
    for (std::int32_t i = 0; i < count; ++i) {
        fillItem(i);
    }
    itemsFilled_ = count;
}

void MenuSaveLoadBase::update(float dt)
{
    arrangeSignals();
    advanceInputTimer(dt);
    const std::int32_t itemCount = static_cast<std::int32_t>(items_.size());
    switch (step_) {
    case kStepFirst: {
        // The rows are not touched until the manager has finished its running work.
        if (managerBusy()) {
            break;
        }
        if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
            engine->pushWaiting(false);
        }
        step_ = kStepFilling;
        itemsFilled_ = 0;
        const std::int32_t first = std::min(itemCount, kFirstFill);
        // If there are no items, or no more nodes than this first batch, nothing is filled here;
        // itemsFilled_ stays 0 and the next step starts at row 0.
        if (first > 0 && first < listNodeCount()) {
            for (; itemsFilled_ < first; ++itemsFilled_) {
                fillItem(itemsFilled_);
            }
        }
        if (list_ != nullptr) {
            list_->setScrollPosition(0.0f, 0.0f);
        }
        break;
    }
    case kStepFilling:
        // One row per update spreads the cost of a long list over several frames. Both limits
        // matter, since either the nodes or the items can run out first.
        if (itemsFilled_ < listNodeCount() && itemsFilled_ < itemCount) {
            fillItem(itemsFilled_);
            ++itemsFilled_;
        } else if (opened_) {
            if (view_ != nullptr) {
                // A negative focusedIndex_ means no row has been focused yet, so row 0 gets the
                // focus.
                view_->focusElement(itemNode(list_, std::max(focusedIndex_, 0)), false);
            }
            if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
                // Ends the waiting state pushed in the first step.
                engine->clearWaiting();
            }
            setInputEnabled(true);
            step_ = kStepIdle;
        }
        break;
    case kStepIdle:
        updateIdle();
        break;
    case kStepDelete:
        if (updateDeletion()) {
            setInputEnabled(true);
            step_ = kStepIdle;
        }
        break;
    // The refresh steps, numbered from 3 up, all land here.
    default:
        updateRefresh();
        break;
    }
    // step_ is read again after the switch, so an update that has just left idle for a deletion or
    // a refresh already skips the picture machines.
    if (step_ <= kStepIdle) {
        runPictureMachines();
    }
}

void MenuSaveLoadBase::updateIdle()
{
    // A deletion goes before a refresh; a refresh requested at the same time keeps its flag and
    // starts after the menu is idle again.
    if (deletionTarget >= 0) {
        setInputEnabled(false);
        step_ = kStepDelete;
        return;
    }
    if (refreshRequest) {
        setInputEnabled(false);
        refreshRequest = false;
        step_ = 3;
        return;
    }
    // Without list nodes there is nothing to pick, so the menu asks to be closed. Past this point
    // list_ can't be null, because a null list counts as 0 nodes.
    if (listNodeCount() == 0) {
        closeRequest = true;
        setInputEnabled(false);
        return;
    }
    // A delete key press counts for one update only; an index left over from a refused decision is
    // dropped here.
    deleteKeyIndex_ = -1;
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (MenuApi::isModalOpen() || !listHasFocus_ || input == nullptr || input->isActionTrigger(kDeleteAction) == 0) {
        return;
    }
    const std::int32_t index = list_->getCursorIndex();
    if (index < 0 || index >= static_cast<std::int32_t>(items_.size())) {
        return;
    }
    // This must be set before onItemDecided, where takeDeletionRequest reads it to tell a deletion
    // from a normal pick.
    deleteKeyIndex_ = index;
    if (GuiNode* node = itemNode(list_, index)) {
        node->playAnimation(orlet::OlQID("on_start"));
    }
    onItemDecided(index);
}

void MenuSaveLoadBase::rebuildList()
{
    // The old pictures are kept until the last refresh step instead of being destroyed while the
    // new ones load.
    previousPictures_ = std::move(pictures_);
    pictures_.clear();
    items_.clear();
    initListInfo(true);
    setupList();
}

// Reloads the manager's list one step per update: 3 and 4 let the current thumbnail load end, 5
// and 6 drop the list, 7 and 8 read it again, 9 rebuilds the rows, 10 waits for their pictures and
// 11 returns to idle. Input stays locked throughout, because updateIdle turned it off before
// entering step 3.
void MenuSaveLoadBase::updateRefresh()
{
    SaveloadManager* saves = SaveloadManager::instance();
    switch (step_) {
    case 3:
        step_ = 4;
        break;
    case 4:
        // The machines rest in these steps: the list's own request is
        // finished here, or the wait would never end.
        if (!updateThumbnailLoad()) {
            step_ = 5;
        }
        break;
    case 5:
        if (saves != nullptr) {
            saves->deinitGameDataList();
        }
        step_ = 6;
        break;
    case 7:
        if (saves != nullptr) {
            saves->initGameDataList();
        }
        step_ = 8;
        break;
    case 6:
    case 8:
        if (!managerBusy()) {
            // Shared by both waits: 6 goes on to 7 and 8 to 9, each once the manager is no longer
            // busy.
            ++step_;
        }
        break;
    case 9:
        rebuildList();
        step_ = 10;
        break;
    case 10:
        // update() does not run the machines above the idle step, so this step has to drive them
        // itself or the pictures would never settle.
        runPictureMachines();
        if (everyPictureSettled()) {
            step_ = 11;
        }
        break;
    // Step 11 ends here. The pick is cleared because the list was rebuilt and an earlier choice
    // may no longer match it.
    default:
        setInputEnabled(true);
        chosenSlot = -1;
        chosenType = kTypeSlot;
        holdOpen = false;
        previousPictures_.clear();
        step_ = kStepIdle;
        break;
    }
}

// Reading the request consumes it: both sources are cleared on each call, so one key press can't
// delete two items. The debug code counts only while its setting is on.
bool MenuSaveLoadBase::takeDeletionRequest()
{
    const std::int32_t deleteKey = deleteKeyIndex_;
    deleteKeyIndex_ = -1;
    std::int32_t debugCode = 0;
    if (dravel::fw::util::DravelConfig::getAppBool("debug_test_delete_savedata", false)) {
        debugCode = debugActionCode_;
    }
    debugActionCode_ = 0;
    return deleteKey >= 0 || debugCode == kInputBack;
}

void MenuSaveLoadBase::setInputEnabled(bool enabled)
{
    // The flag is kept even when there is no layout to pass it to.
    inputEnabled_ = enabled;
    if (layout() != nullptr) {
        layout()->setInputEnabled(enabled);
    }
}

void MenuSaveLoadBase::openList(const ListSetup& setup)
{
    tvn::gui::IGuiListComponent* list = MenuApi::findListNode(findChild("menu_root"), nullptr);
    if (list != nullptr) {
        // Listening first: each new item is enabled as it is made.
        list->addBehavior(this);
        list->createItemsByCount(setup.itemNodes);
        // Items made after the layout's own relayout take their hit areas
        // only from one of their own.
        if (GuiNode* node = list->getNode()) {
            node->relayoutRecursive();
        }
    }
    // The qualified name is required: a virtual call would reach MenuSave::onSetup, which calls
    // openList, and recurse without end.
    MenuSaveLoadBase::onSetup();
    setNodesVisible("menu_title", setup.titleShown);
    GuiNode* target = nullptr;
    if (list != nullptr) {
        // The first row takes the opening focus; a list without items takes it itself.
        target = list->getItem(0) != nullptr ? itemNode(list, 0) : list->getNode();
    }
    if (GuiNode* signal = findChild("menu_signal")) {
        setSignalNode(signal);
        arrangeSignals();
        signal->show(true);
    }
    attachView(setup, target);
}

// Unlocks input and forgets the slot. MenuSave::close() adds the reset of its own choice state.
void MenuSaveLoadBase::endPick()
{
    setInputEnabled(true);
    chosenSlot = -1;
    chosenType = kTypeSlot;
}

void MenuSaveLoadBase::attachView(const ListSetup& setup, GuiNode* target)
{
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        view_ = game->findView(setup.viewName);
    }
    auto* view = dynamic_cast<view::ViewBase*>(view_.get());
    if (view == nullptr) {
        return;
    }
    // Set before focusElement below, so that the opening focus makes no sound.
    firstFocus_ = true;
    // These handlers capture this object, so detachView has to clear them before the menu goes
    // away.
    view->setInputAllowedHandler([this](const view::ViewBase::InputValue&) { return inputFiltered(); });
    view->setElementInputHandler(
        [this](view::ViewBase::Element*, const view::ViewBase::InputValue&) { return inputFiltered(); });
    // The names are turned into ids here and captured by value, so the handler does not depend on
    // setup outliving this call.
    const orlet::OlQID list(setup.listName);
    const orlet::OlQID item(setup.itemName);
    view->setFocusChangedHandler([this, list, item](view::ViewBase::Element* from, view::ViewBase::Element* to) {
        GuiNode* next = to != nullptr ? to->getNode() : nullptr;
        // Walks up from the newly focused node. If it lies inside the back button, the handler
        // leaves early: no focus sound, and listHasFocus_ keeps its previous value.
        for (GuiNode* up = next; up != nullptr; up = up->getParent()) {
            if (up->getName() == orlet::OlQID(kBackAction)) {
                return;
            }
        }
        listHasFocus_ = next != nullptr && (next->getName() == list || next->getName() == item);
        if (!firstFocus_ && from != nullptr && to != nullptr && from != to) {
            MenuSoundPlayer::instance().playSe(kSeFocus);
        }
        firstFocus_ = false;
    });
    if (target != nullptr) {
        view_->focusElement(target, false);
    }
    // Set after the focus call, so the list counts as focused at opening whatever the handler
    // concluded.
    listHasFocus_ = true;
}

void MenuSaveLoadBase::detachView()
{
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        // The handlers go first; once view_ is reset, this object can no longer reach the view to
        // remove them.
        view->clearInputHandlers();
    }
    view_.reset();
    firstFocus_ = false;
    listHasFocus_ = false;
}

void MenuSaveLoadBase::logGameDataList(const saveload::SaveloadManager& saves)
{
    const auto& list = saves.gameDataList();
    MIREL_LOG_DEBUG("get gamedatalist size=%d", static_cast<int>(list.size()));
    int index = 0;
    for (const auto& [slot, data] : list) {
        // The bracketed number is the position in the list, not the slot: a first entry stored in
        // slot 7 is logged as index 0, contextnum 7.
        MIREL_LOG_DEBUG("gemedata[%d] = contextnum %d", index++, static_cast<int>(slot));
    }
}

} // namespace mirel::app::menu

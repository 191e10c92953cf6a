/*
 * Runs the ending list page with its ending buttons, stamp list and reward buttons. onSetup fills
 * the three groups from the player's progress and keeps input off until the root's opening
 * animation ends. A click sets one of three request fields, where -1 means none, and stores a
 * return code in the shared game data. After the started scene, restoreFocus turns that code back
 * into the node that was clicked, so the tables and the code ranges below must stay in step with
 * the node names.
 */
#include "game/app/menu/MenuGalleryEndingList.h"

#include <array>
#include <string>

#include "dravel/fw/view/View.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/GalleryProgress.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/services/GameFrameServices.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

// Ties a button's signal to the route it plays and to the code that finds the button again. The
// code counts buttons, not routes: 104 is button 4 and 105 is button 5, whose route is 3.
struct EndingButton {
    const char* signal;
    std::int32_t route;
    std::int32_t returnCode;
};
// Buttons 4 and 5 belong to routes 4 and 3.
constexpr std::array<EndingButton, 5> kEndingButtons = {{
    {"sel_ending1", 0, 101},
    {"sel_ending2", 1, 102},
    {"sel_ending3", 2, 103},
    {"sel_ending4", 4, 104},
    {"sel_ending5", 3, 105},
}};
// The same link for rewards: codes 1001 to 1003 name the numbered buttons, and 1000 is left for
// the final one.
struct RewardButton {
    const char* signal;
    std::int32_t reward;
    std::int32_t returnCode;
};
constexpr std::array<RewardButton, 4> kRewardButtons = {{
    {"sel_reward1", 0, 1001},
    {"sel_reward2", 1, 1002},
    {"sel_reward3", 2, 1003},
    {"sel_rewardfinal", 3, 1000},
}};
constexpr std::int32_t kFinalReward = 3;
constexpr std::int32_t kFinalRewardCode = 1000;
// Return codes fall into three ranges: below 100 a stamp's index, from 100 an ending button, from
// 1000 a reward. The stamp count must therefore not exceed 100.
constexpr std::int32_t kEndingCodeBase = 100;
constexpr std::int32_t kRewardCodeBase = 1000;

GuiNode* endingPageNode(GuiNode* parent, const std::string& name)
{
    return parent != nullptr ? view::layoutnodes::findBelow(*parent, orlet::OlQID(name.c_str())) : nullptr;
}

void showOrHide(GuiNode* node, bool shown)
{
    if (node != nullptr) {
        shown ? node->show(true) : node->hide(true);
    }
}

// returnFocus hands out a reference, so this writes straight into the game data; without game data
// the code is dropped.
void setReturnFocus(std::int32_t code)
{
    if (auto* product = gamedata::zym::GameDataRoot::instance()) {
        gamedata::flowdata::returnFocus(*product) = code;
    }
}

} // namespace

MenuGalleryEndingList::~MenuGalleryEndingList()
{
    setBehaviors(false);
}

// Switches the layout's behaviors on or off once per change. Switching off also leaves the stamp
// list, which setUpStamps joined separately.
void MenuGalleryEndingList::setBehaviors(bool on)
{
    if (on == behaviorsOn_ || layout() == nullptr) {
        return;
    }
    view::layoutnodes::setButtonAndAnimationBehavior(layout(), this, this, on);
    if (!on && stampList_ != nullptr) {
        // The list is forgotten together with the registration, so it cannot be removed twice.
        stampList_->removeBehavior(this);
        stampList_ = nullptr;
    }
    behaviorsOn_ = on;
}

void MenuGalleryEndingList::setInputEnabled(bool enabled)
{
    if (layout() != nullptr) {
        layout()->setInputEnabled(enabled);
    }
}

// The reset value is -1 because 0 is a valid route, reward and stamp.
void MenuGalleryEndingList::resetRequests()
{
    endingrequest_ = rewardrequest_ = stamprequest_ = -1;
}

void MenuGalleryEndingList::onLoaded()
{
    hideFocus();
}

void MenuGalleryEndingList::onSetup()
{
    // Held until the end of the function, so it spans the whole set-up including the first focus.
    const MenuSoundPlayer::ScopedSeMute mute;
    hideFocus();
    setBehaviors(true);
    // Cleared before setUpEndings, which sets it again if the first button exists; a pointer from
    // an earlier set-up must not remain.
    firstFocus_ = nullptr;
    if (GuiNode* root = findChild("menu_root")) {
        setUpEndings(*root);
        setUpStamps(*root);
        setUpRewards(*root);
        MenuApi::setVisible(root, "focus", false);
    }
    attachView();
    closeRequest = false;
    resetRequests();
    setInputEnabled(false);
}

// Button names count from 1 and the table from 0: btn_ending4 reads entry 3 and so asks about
// route 4.
void MenuGalleryEndingList::setUpEndings(GuiNode& root)
{
    GuiNode* endings = endingPageNode(&root, "ending");
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(kEndingButtons.size()); ++i) {
        GuiNode* button = endingPageNode(endings, gallery::numberedName("btn_ending%d", i));
        if (button == nullptr) {
            continue;
        }
        const bool open = gallery::isEndingOpen(kEndingButtons[static_cast<std::size_t>(i - 1)].route);
        if (tvn::gui::IGuiButtonComponent* face = button->asButtonFace()) {
            face->setEnabled(open);
        }
        GuiNode* focus = endingPageNode(button, "focus");
        // Exactly one of the two thumbnails is visible, depending on whether the ending is open.
        MenuApi::setVisible(focus, "img_thumb_ena", open);
        MenuApi::setVisible(focus, "img_thumb_dis", !open);
        // The first button takes the focus even while its ending is locked.
        if (i == 1) {
            firstFocus_ = button;
        }
    }
}

void MenuGalleryEndingList::setUpStamps(GuiNode& root)
{
    GuiNode* stamp = endingPageNode(&root, "stamp");
    stampList_ = MenuApi::findListNode(stamp, "lst_stamp");
    if (stampList_ == nullptr) {
        return;
    }
    // Joined before the items are made, since onItemCreated fills each one as it appears.
    stampList_->addBehavior(this);
    stampList_->createItemsByCount(gallery::kStampCount);
    // Items made after the layout's own relayout take their hit areas only
    // from one of their own.
    if (GuiNode* node = stampList_->getNode()) {
        node->relayoutRecursive();
    }
}

// Shows the stage picture and the rewards that the number of owned stamps has earned.
void MenuGalleryEndingList::setUpRewards(GuiNode& root)
{
    GuiNode* brummel = endingPageNode(&root, "brummel");
    if (brummel == nullptr) {
        return;
    }
    const std::int32_t owned = gallery::ownedStampCount();
    MenuApi::setImage(brummel, "img_brummel", gallery::stagePictureName(owned).c_str());
    const std::int32_t rewards = gallery::shownRewardCount(owned);
    for (std::int32_t k = 1; k <= 3; ++k) {
        // Rewards open in order: a count of 2 shows buttons 1 and 2 and hides 3. The final reward
        // has a test of its own below.
        const bool shown = k <= rewards;
        GuiNode* button = endingPageNode(brummel, gallery::numberedName("btn_reward%d", k));
        showOrHide(button, shown);
        MenuApi::setVisible(button, "txt_reward", false);
        const std::string digit = gallery::numberedName("txt_reward%d", k);
        MenuApi::setText(brummel, digit.c_str(), std::to_string(k));
        // The digit is looked up from the parent, not the button, so it has to be shown or hidden
        // separately.
        MenuApi::setVisible(brummel, digit.c_str(), shown);
    }
    showOrHide(endingPageNode(brummel, "btn_rewardfinal"), gallery::finalRewardShown(owned));
}

void MenuGalleryEndingList::attachView()
{
    const bool found = view_.attach("endinglist", [this](tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next) {
        onFocusChanged(previous, next);
    });
    if (found) {
        // Keeps the focus sound quiet for the focus set on the next line.
        mutefocussound_ = true;
        view_.focus(firstFocus_);
    }
}

// Unregisters this object from the layout, the list and the view before the state is reset, so no
// callback arrives in between with half-cleared fields.
void MenuGalleryEndingList::onTerm()
{
    setBehaviors(false);
    view_.detach();
    firstFocus_ = nullptr;
    closeRequest = false;
    resetRequests();
}

void MenuGalleryEndingList::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                            std::int32_t)
{
    onButtonSignal(param);
}

// Looks the signal up in both tables, stores the request and the return code, then picks the sound
// by the outcome. Going back returns early and leaves the requests as they were.
void MenuGalleryEndingList::onButtonSignal(const orlet::OlQID& signal)
{
    if (signal == orlet::OlQID("to_back")) {
        closeRequest = true;
        return;
    }
    resetRequests();
    for (const EndingButton& button : kEndingButtons) {
        if (signal == orlet::OlQID(button.signal)) {
            endingrequest_ = button.route;
            // Written before the check whether the ending is open, so a locked button stores its
            // code too.
            setReturnFocus(button.returnCode);
        }
    }
    for (const RewardButton& button : kRewardButtons) {
        if (signal == orlet::OlQID(button.signal)) {
            rewardrequest_ = button.reward;
            setReturnFocus(button.returnCode);
        }
    }
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    // After a reward click endingrequest_ is still -1, so this relies on isEndingOpen answering
    // false for -1.
    if (gallery::isEndingOpen(endingrequest_)) {
        sound.playSe(uisound::kDecide);
    } else if (rewardrequest_ >= 0) {
        // A reward button can only be reached once it is shown.
        sound.playSe(rewardrequest_ == kFinalReward ? uisound::kBrummel : uisound::kDecide);
    } else {
        // Refused: the return focus keeps the code just written.
        sound.playSe(uisound::kError);
        // A locked ending must not stay behind as a request, or the host would start it.
        resetRequests();
    }
}

// Fills one stamp entry as the list creates it. An index outside the stamp range leaves the entry
// with just its focus mark hidden.
void MenuGalleryEndingList::onItemCreated(tvn::gui::ListItemComponentNode* item)
{
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    GuiNode* node = face != nullptr ? face->getNode() : nullptr;
    if (node == nullptr) {
        return;
    }
    MenuApi::setVisible(node, "focus", false);
    const std::int32_t n = face->getIndex();
    if (n < 0 || n >= gallery::kStampCount) {
        return;
    }
    const bool owned = gallery::isStampOwned(n);
    // The shown number counts from 1: index 0 reads "01".
    MenuApi::setText(node, "txt_stamp", gallery::numberedName("%02d", n + 1));
    // Stamps not owned stay enabled as well, so that clicking one reaches onItemClicked and gets
    // the error sound.
    face->setItemEnabled(true);
    MenuApi::setImage(node, "img_stamp", owned ? "30_stamp_01a" : "30_stamp_00a");
    MenuApi::setVisible(node, "img_on", owned);
    MenuApi::setVisible(node, "img_on_dis", !owned);
}

void MenuGalleryEndingList::onItemClicked(tvn::gui::ListItemComponentNode* item)
{
    // Done before any check, so a click that is ignored or refused leaves no older request
    // standing.
    resetRequests();
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    GuiNode* node = face != nullptr ? face->getNode() : nullptr;
    if (node == nullptr || node->getName() != orlet::OlQID("lit_stamp")) {
        return;
    }
    const std::int32_t n = face->getIndex();
    if (n < 0 || n >= gallery::kStampCount) {
        return;
    }
    if (gallery::isStampOwned(n)) {
        stamprequest_ = n;
        // A stamp's return code is its plain index, which restoreFocus uses to fetch the list
        // item.
        setReturnFocus(n);
        MenuSoundPlayer::instance().playSe(uisound::kDecide);
    } else {
        MenuSoundPlayer::instance().playSe(uisound::kError);
    }
}

// Gives input back once the root's opening animation has finished, ending the lock set in onSetup.
void MenuGalleryEndingList::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    auto* named = dynamic_cast<GuiNode*>(node);
    if (named != nullptr && label == orlet::OlQID("in_start") && named->getName() == orlet::OlQID("menu_root")) {
        setInputEnabled(true);
    }
}

void MenuGalleryEndingList::onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next)
{
    if (!mutefocussound_ && previous != nullptr && next != nullptr && previous != next) {
        MenuSoundPlayer::instance().playSe(uisound::kFocus);
    }
    // Used up by the first change after it was set, so the player's next move is heard.
    mutefocussound_ = false;
}

// Turns the stored return code into a node, focuses it and returns it; null when there is no code
// or the node cannot be found. The node is returned even if the view is gone and nothing could be
// focused.
GuiNode* MenuGalleryEndingList::restoreFocus()
{
    auto* product = gamedata::zym::GameDataRoot::instance();
    if (product == nullptr) {
        return nullptr;
    }
    const std::int32_t code = gamedata::flowdata::returnFocus(*product);
    // The code is good for one use. MenuGallery::attachView reads the same value to choose its
    // first button, so that has to happen before this call.
    gamedata::flowdata::returnFocus(*product) = -1;
    GuiNode* root = findChild("menu_root");
    GuiNode* target = nullptr;
    if (root == nullptr || code < 0) {
        target = nullptr;
    } else if (code >= kRewardCodeBase) {
        GuiNode* brummel = endingPageNode(root, "brummel");
        // The larger base is tested first because reward codes also exceed 100. Here 1000 gives
        // the final button and 1002 gives btn_reward2.
        target = code == kFinalRewardCode
                     ? endingPageNode(brummel, "btn_rewardfinal")
                     : endingPageNode(brummel, gallery::numberedName("btn_reward%d", code - kRewardCodeBase));
    } else if (code >= kEndingCodeBase) {
        // Code 104 gives 104 - 100 = 4, that is btn_ending4.
        target = endingPageNode(endingPageNode(root, "ending"),
                                gallery::numberedName("btn_ending%d", code - kEndingCodeBase));
    } else {
        tvn::gui::IGuiListComponent* list = MenuApi::findListNode(endingPageNode(root, "stamp"), "lst_stamp");
        // Guards against a list that is shorter than the code or not filled yet; code 7 needs at
        // least 8 items.
        if (list != nullptr && list->getItemCount() > code) {
            tvn::gui::IGuiListItemComponent* item = list->getItem(code);
            target = item != nullptr ? item->getNode() : nullptr;
        }
    }
    // The page may be closed meanwhile: the view is found afresh.
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        const std::shared_ptr<dravel::fw::view::View> view = game->findView("endinglist");
        if (view != nullptr && target != nullptr) {
            view->focusElement(target, false);
        }
    }
    return target;
}

} // namespace mirel::app::menu

/*
 * Runs the scene timeline as a step machine that update advances once a frame. A request to open
 * fills the timeline data, waits for loading thumbnails, then builds the list through setupTl and
 * stays in the shown step. There a pending question comes before scrolling, and scrolling before
 * closing. A yes parks the machine in the jump step until leaveJump sends it on to closing and
 * idle. onSetup has to find the nodes and create the thumbnails before the list can be filled, and
 * onTerm lets go of them while the layout still exists.
 */
#include "game/app/menu/MenuControl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/util/DebugAssert.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/ScopeTimer.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetTransform.h"
#include "tvn/gui/IGuiListItemComponent.h"

namespace mirel::app::menu {
namespace {

constexpr const char* kDayTimelineLayout = "play";
constexpr const char* kSceneJumpConfirmKey = "string_scene_jump_confirm";
// The dialog result taken as yes. A result of -1 means no answer yet, and any other value only
// closes the question.
constexpr std::int32_t kSceneJumpYes = 0;

// The scenario file names the current play has passed, oldest first.
std::vector<std::string> passedScenarioNames()
{
    // Without game data the list is empty.
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr ? root->context.flowlogger.collectSpecialScenarioNames() : std::vector<std::string>();
}

// Where the layout's design area lies in the window and how many window
// pixels a layout unit takes: the panel places the root in window pixels.
struct ScreenFit {
    // The defaults change nothing: no offset and a scale of 1.
    float left = 0.0f;
    float top = 0.0f;
    float scale = 1.0f;
};

// Falls back to the defaults without a widget or a usable scale. The negated comparison also
// rejects NaN, and setRootPosition relies on it because it divides by the scale.
ScreenFit screenFit(const tvn::gui::GuiNode& root)
{
    const tvn::gui::GuiWidget* widget = root.getOwner();
    if (widget == nullptr || !(widget->getTransform().getFitScale() > 0.0f)) {
        return {};
    }
    const tvn::gui::WidgetTransform& transform = widget->getTransform();
    return {transform.getDesignRect()[0], transform.getDesignRect()[1], transform.getFitScale()};
}

} // namespace

MenuControl::MenuControl() : MenuBase(kDayTimelineLayout) {}

// The layout may be gone by now: its behaviours go in onTerm, which the
// owner runs when it closes.
MenuControl::~MenuControl() = default;

void MenuControl::onLoaded()
{
    hideFocus();
}

void MenuControl::onSetup()
{
    const krkrz::ScopeTimer timer("<control(timeline)::onSetup> %g ms", 1000.0, 1.0);
    const MenuSoundPlayer::ScopedSeMute mute;
    hideFocus();
    if (layout() == nullptr) {
        return;
    }
    // Parked below the screen until the panel enters: its buttons must not
    // take the story's keys meanwhile.
    layout()->setInputEnabled(false);
    layout()->addButtonBehavior(this, orlet::OlQID());
    behaviorsOn_ = true;
    setSignalNode(findChild("menu_signal"));
    arrangeSignals();
    root_ = findChild("menu_root");
    // A set-up that was not ended by onTerm leaves this object registered with the earlier list,
    // so it is taken off before the pointer is replaced.
    if (list_ != nullptr) {
        list_->removeBehavior(this);
    }
    list_ = MenuApi::findListNode(root_, "atclist");
    if (list_ != nullptr) {
        list_->addBehavior(this);
        // New items are laid out at once: an item takes touches only after
        // its layout.
        list_->setKeepLayout(true);
        list_->clearItems();
    }
    // onTerm frees the array, so it should be null here. If not, the assertion reports it and the
    // existing array is kept.
    if (thumbnails_ != nullptr) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "false");
    } else {
        thumbnails_ = std::make_unique<Thumbnails>();
    }
    tvn::gui::GuiNode* info = MenuApi::findNode(root_, "scene_info");
    timeline_.setMeasureNode(MenuApi::findNode(info, "txt_info"), 0.0f);
    // The open request is left as it is, so one made before set-up is picked up by the first
    // update.
    step_ = kStepIdle;
    pendingDialog_ = -1;
    shown_ = true;
    timer_ = 0.0f;
}

// Behaviours are removed before the raw node pointers are cleared, since list_ is needed to
// unregister. behaviorsOn_ keeps the button behaviour from being removed when it was not added.
void MenuControl::onTerm()
{
    shown_ = false;
    entered_ = false;
    if (behaviorsOn_ && layout() != nullptr) {
        layout()->removeButtonBehavior(this, orlet::OlQID());
    }
    behaviorsOn_ = false;
    if (list_ != nullptr) {
        list_->removeBehavior(this);
    }
    setNodesVisible("menu_signal", false);
    root_ = nullptr;
    list_ = nullptr;
    timeline_.setMeasureNode(nullptr, 0.0f);
    resetThumbnails();
    thumbnails_.reset();
    pendingDialog_ = -1;
    step_ = kStepIdle;
}

// Leaves the step and the thumbnails alone; requestClose is what leads update to the closing step.
void MenuControl::close()
{
    if (layout() != nullptr) {
        layout()->setInputEnabled(false);
    }
    setNodesVisible("menu_signal", false);
    entered_ = false;
}

void MenuControl::enter()
{
    if (layout() != nullptr) {
        layout()->setInputEnabled(true);
    }
    entered_ = true;
}

// Ignored in any other step, so a late call cannot close a list that is being shown.
void MenuControl::leaveJump()
{
    if (step_ == kStepJumpChosen) {
        step_ = kStepClosing;
    }
}

// Converts window pixels to layout units, the reverse of getRootPosition. With left 100 and scale
// 2, x = 300 becomes (300 - 100) / 2 = 100, and reading it back gives 100 * 2 + 100 = 300.
bool MenuControl::setRootPosition(const std::array<float, 2>& position)
{
    tvn::gui::GuiNode* root = findChild("menu_root");
    if (root == nullptr) {
        return false;
    }
    const ScreenFit fit = screenFit(*root);
    root->setPosition((position[0] - fit.left) / fit.scale, (position[1] - fit.top) / fit.scale);
    return true;
}

bool MenuControl::getRootPosition(std::array<float, 2>& position) const
{
    const tvn::gui::GuiNode* root = findChild("menu_root");
    if (root == nullptr) {
        return false;
    }
    const ScreenFit fit = screenFit(*root);
    position = {root->getPosition()[0] * fit.scale + fit.left, root->getPosition()[1] * fit.scale + fit.top};
    return true;
}

void MenuControl::build()
{
    timeline_.buildData(passedScenarioNames());
}

void MenuControl::update(float dt)
{
    arrangeSignals();
    // Counts down to zero and stops there; onItemFocused starts it again only at zero.
    timer_ = std::max(timer_ - dt, 0.0f);
    switch (step_) {
    case kStepIdle:
        if (openRequested_) {
            build();
            step_ = kStepBuilt;
        }
        return;
    case kStepBuilt:
        // Both requests are dropped once the data is built. A left-over open request would rebuild
        // the list from the shown step, and an old close request would shut it at once.
        openRequested_ = false;
        closeRequested_ = false;
        step_ = kStepSetup;
        return;
    case kStepSetup: {
        const krkrz::ScopeTimer timer("<control(timeline)::update::UPDATE_SETUP> %g ms", 1000.0, 1.0);
        // setupTl resets every thumbnail, so it waits until none is still loading. Only textures
        // in that state are updated here.
        bool loading = false;
        if (thumbnails_ != nullptr) {
            for (Thumbnail& thumbnail : *thumbnails_) {
                if (thumbnail.texture.state() == MenuTexInfo::kLoading) {
                    thumbnail.texture.update();
                    loading = loading || thumbnail.texture.state() == MenuTexInfo::kLoading;
                }
            }
        }
        if (!loading) {
            setupTl();
            step_ = kStepShown;
        }
        return;
    }
    case kStepShown:
        // A new open request wins over a question, a scroll or a close.
        if (openRequested_) {
            build();
            step_ = kStepBuilt;
            return;
        }
        updateThumbnails();
        // While the question is open, scrolling and closing wait. closeRequested_ stays set, so
        // the close is carried out after a no.
        if (pendingDialog_ >= 0) {
            answerQuestion();
            return;
        }
        if (scrollTarget_ >= 0) {
            stepToScrollTarget();
        }
        if (closeRequested_) {
            openRequested_ = false;
            step_ = kStepClosing;
        }
        return;
    case kStepClosing:
        resetThumbnails();
        step_ = kStepIdle;
        return;
    // The jump step ends up here and holds, so the owner has time to read chosenIndex and carry
    // out the jump.
    default:
        return;
    }
}

// Polled each frame while a question is pending. Clearing pendingDialog_ is what lets update go on
// to scrolling and closing.
void MenuControl::answerQuestion()
{
    // A question that left the open windows without an answer counts as
    // no: waiting on it would hold the menu for ever.
    if (MenuApi::findObject(pendingDialog_) == nullptr) {
        pendingDialog_ = -1;
        return;
    }
    const std::int32_t answer = MenuApi::getResult(pendingDialog_);
    if (answer == -1) {
        return;
    }
    if (answer == kSceneJumpYes) {
        // Sounds of the scene being left are stopped before the owner makes the jump.
        krkrz::KagSound::stopAllVoices();
        krkrz::KagSound::stopAllSe();
        step_ = kStepJumpChosen;
    }
    MenuApi::requestClose(pendingDialog_);
    pendingDialog_ = -1;
}

// Moves the cursor one item towards the target, passing through each item's focus handling. From 2
// to 5 it takes three frames, and the target is cleared in the frame that reaches 5.
void MenuControl::stepToScrollTarget()
{
    // A target past the end is given up, because paging stays blocked as long as one is set.
    if (list_ == nullptr || scrollTarget_ >= list_->getItemCount()) {
        scrollTarget_ = -1;
        return;
    }
    const std::int32_t at = list_->getCursorIndex();
    if (at == scrollTarget_) {
        scrollTarget_ = -1;
        return;
    }
    const std::int32_t next = at < scrollTarget_ ? at + 1 : at - 1;
    list_->setCursorIndex(next);
    list_->scrollToItem(next);
    onItemFocused(next);
    if (next == scrollTarget_) {
        scrollTarget_ = -1;
    }
}

void MenuControl::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t, std::int32_t)
{
    if (step_ == kStepJumpChosen || scrollTarget_ >= 0) {
        return;
    }
    if (param == orlet::OlQID("sel_bfrday")) {
        pageBack();
    } else if (param == orlet::OlQID("sel_nxtday")) {
        pageForward();
    }
}

void MenuControl::pageBack()
{
    if (timeline_.findLastChangeIndex() < 0) {
        return;
    }
    // Set before setupTl, which passes on to setupDayButtons, where the direction picks the
    // button's animation.
    dayDirection_ = -1;
    setupTl();
    MenuSoundPlayer::instance().playSe(kSeDecide);
}

// Looks for the first entry after the shown day with another date. If the day starts at 4 and
// entries 4 to 6 share its date, next ends at 7; with only 7 entries there is no later day and
// nothing changes.
void MenuControl::pageForward()
{
    const auto size = static_cast<std::int32_t>(timeline_.size());
    std::int32_t next = timeline_.todayStart();
    if (next < 0 || next >= size) {
        return;
    }
    const std::string date = timeline_.getTodayData(0, false)->date;
    // getTodayData counts from the day's start, so the absolute index is turned into an offset.
    while (next < size && timeline_.getTodayData(next - timeline_.todayStart(), false)->date == date) {
        ++next;
    }
    if (next >= size) {
        return;
    }
    // The timeline has to move first, since setupTl reads the day's start and current entry from
    // it.
    timeline_.showGroupAt(next);
    dayDirection_ = 1;
    setupTl();
    MenuSoundPlayer::instance().playSe(kSeDecide);
}

void MenuControl::onItemClicked(tvn::gui::ListItemComponentNode* item)
{
    const tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    if (face != nullptr) {
        onItemDecided(face->getIndex());
    }
}

void MenuControl::onCursorMoved(tvn::gui::GuiNode*, std::int32_t index)
{
    onItemFocused(index);
}

void MenuControl::onItemDecided(std::int32_t index)
{
    if (step_ == kStepJumpChosen) {
        return;
    }
    // Kept for the owner's jump and for onItemFocused, which compares it with the focus while the
    // question is open.
    chosenIndex_ = index;
    pendingDialog_ = MenuApi::openYesNoDialog(kSceneJumpConfirmKey);
    MenuApi::useTitleDecideSe(pendingDialog_);
    MenuSoundPlayer::instance().playSe(kSeDecide);
}

} // namespace mirel::app::menu

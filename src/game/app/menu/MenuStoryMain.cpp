/*
 * Runs the main menu opened over the story: it stacks the available buttons without gaps and
 * records what the player picks in buttonBits and closeRequest, without acting on it here.
 * onLoaded() has to come before onSetup(), which restacks the buttons by the positions recorded
 * there. A choice is made in two steps: the click sets its bit, and the end of a button's
 * "on_start" animation adds kChoiceAnimated. The handlers given to the shared view capture this
 * menu, so they must be taken off before it is gone; onTerm() does so, and the destructor covers a
 * menu that was not closed.
 */
#include "game/app/menu/MenuStoryMain.h"

#include <cstddef>
#include <iterator>

#include "dravel/fw/view/View.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/zym/ZymDataUtil.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/saveload/SaveloadManager.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/view/ViewBase.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"

namespace mirel::app::menu {
namespace {

namespace nodes = view::layoutnodes;
using tvn::gui::GuiNode;

// The name finds the button's node, the action is the parameter its click carries, and the choice
// is what goes into buttonBits. A choice must not be 0, since choiceOf() returns 0 for an unknown
// action.
struct ButtonRow {
    const char* name;
    const char* action;
    std::uint32_t choice;
};

// The table order is the stacking order and that of menuposlist_.
constexpr std::array<ButtonRow, MenuStoryMain::kButtonCount> kButtons = {{
    {"btn_save", "sel_savegame", MenuStoryMain::kChoiceSave},
    {"btn_load", "sel_loadgame", MenuStoryMain::kChoiceLoad},
    {"btn_flowchart", "sel_flowchart", MenuStoryMain::kChoiceFlowchart},
    {"btn_talvek", "sel_talvek", MenuStoryMain::kChoiceTalvek},
    {"btn_weapon", "sel_weapon", MenuStoryMain::kChoiceWeapon},
    {"btn_config", "sel_config", MenuStoryMain::kChoiceConfig},
    {"btn_keyguide", "sel_keyguide", MenuStoryMain::kChoiceKeyGuide},
    {"btn_to_title", "sel_title", MenuStoryMain::kChoiceTitle},
}};
// The language's pictures: three a button (the companion button's named
// like the others), then the title's four.
constexpr const char* kMainMenuTextures[] = {
    "menu_save_1",  "menu_save_2",  "menu_save_3",  "menu_load_1",     "menu_load_2",     "menu_load_3",
    "menu_flow_1",  "menu_flow_2",  "menu_flow_3",  "menu_talvek_1",   "menu_talvek_2",   "menu_talvek_3",
    "menu_wep_1",   "menu_wep_2",   "menu_wep_3",   "menu_conf_1",     "menu_conf_2",     "menu_conf_3",
    "menu_guide_1", "menu_guide_2", "menu_guide_3", "menu_to_title_1", "menu_to_title_2", "menu_to_title_3",
    "menu_title_1", "menu_title_2", "menu_title_3", "menu_title_4",
};
// The last button also answers the end of the game.
constexpr const char* kEndGameAction = "end_game";
// Has no row in the table, so it sets closeRequest but yields no choice.
constexpr const char* kCloseAction = "to_back";
// Weapons 0 to 16 open the weapon gallery.
constexpr std::uint64_t kWeaponMask = (1ull << 17) - 1;
// Only the low five skill bits and the low three special bits count; a value with nothing but
// higher bits set, such as 0x20 for skills, does not open the entry.
constexpr std::uint32_t kSkillMask = 0x1f;
constexpr std::uint32_t kSpecialMask = 0x7;
// UI sounds: "se01_decide", "se02_cancel", "se15_btnon".
constexpr std::int32_t kUiSoundDecide = 0;
constexpr std::int32_t kUiSoundCancel = 1;
constexpr std::int32_t kUiSoundFocus = 14;

bool sceneReplay()
{
    return krkrz::StoryFrameState::instance().sceneReplay[0] != 0;
}

bool enteredFromFlowchart()
{
    return krkrz::StoryFrameState::instance().flowchartReplay;
}

// Passes a null parent through, so lookups can be nested: a missing root simply gives a null
// button, which setShown() and setButtonUsable() accept.
GuiNode* below(GuiNode* parent, const char* name)
{
    return parent != nullptr ? nodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
}

void setShown(GuiNode* node, bool shown)
{
    if (node != nullptr) {
        shown ? node->show(true) : node->hide(true);
    }
}

std::uint32_t choiceOf(const orlet::OlQID& action)
{
    for (const ButtonRow& row : kButtons) {
        if (action == orlet::OlQID(row.action)) {
            return row.choice;
        }
    }
    return action == orlet::OlQID(kEndGameAction) ? MenuStoryMain::kChoiceTitle : 0;
}

// The menu whose handlers the story menu's view holds: the view outlives a
// menu the story frees without closing it, and a menu opened since holds
// them in its turn.
const MenuStoryMain* viewHandlersOwner = nullptr;

} // namespace

MenuStoryMain::~MenuStoryMain()
{
    // onTerm() clears this flag, so the behaviours are removed here only for a menu that is
    // destroyed without having been closed.
    if (behaviorsOn_) {
        nodes::setButtonAndAnimationBehavior(layout(), this, this, false);
    }
    // If a newer menu has installed its handlers in the same view, it is the owner by now, and
    // clearing them here would leave that menu without any.
    if (viewHandlersOwner == this) {
        if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
            view->clearInputHandlers();
        }
        viewHandlersOwner = nullptr;
    }
}

void MenuStoryMain::onLoaded()
{
    hideFocus();
    // The positions are taken before onSetup() moves the buttons, and the list is emptied first so
    // that loading again does not append to it. A button missing from the layout adds no entry,
    // which makes the list shorter than the table.
    menuposlist_.clear();
    GuiNode* root = findChild("menu_root");
    for (const ButtonRow& row : kButtons) {
        if (GuiNode* button = below(root, row.name)) {
            const auto& position = button->getPosition();
            menuposlist_.push_back({static_cast<std::int32_t>(position[0]), static_cast<std::int32_t>(position[1])});
        }
    }
}

bool MenuStoryMain::isTalvekMenuAvailable()
{
    // Tested first, so a scene replay hides the entry even when the debug switch would open it.
    if (sceneReplay()) {
        return false;
    }
    if (const gamedata::zym::GameDataRoot* root = gamedata::zym::GameDataRoot::instance()) {
        // One character with one sign of progress is enough: an opened list or status, a known
        // patron or hidden name, a patron slot in use, or a skill or special bit.
        for (const auto& entry : root->context.statusChara) {
            if (entry.listopen || entry.statusopen || entry.knowpatron || entry.knowhiddenname ||
                entry.currentpatron != gamedata::zym::ZymDataUtil::kNoPatronSlot ||
                (entry.useskillmask & kSkillMask) != 0 || (entry.usespecialmask & kSpecialMask) != 0) {
                return true;
            }
        }
    }
    return debug::debugOpenGalleryTalvek();
}

void MenuStoryMain::setButtonUsable(GuiNode* button, bool usable)
{
    if (button == nullptr) {
        return;
    }
    // The component and the two picture groups are switched together, so the button's look agrees
    // with whether it takes clicks. updateLoadButton() later reads the component's state back as
    // the current one.
    if (tvn::gui::IGuiButtonComponent* component = button->asButtonFace()) {
        component->setEnabled(usable);
    }
    setShown(below(button, "grp_normal"), usable);
    setShown(below(button, "grp_disable"), !usable);
}

void MenuStoryMain::onSetup()
{
    // Has to come before the mute on the next line, which lasts to the end of the method and would
    // swallow this sound as well.
    MenuSoundPlayer::instance().playSe(kUiSoundDecide);
    const MenuSoundPlayer::ScopedSeMute mute;
    nodes::setButtonAndAnimationBehavior(layout(), this, this, true);
    behaviorsOn_ = true;

    const bool replay = sceneReplay();
    if (GuiNode* root = findChild("menu_root")) {
        MIREL_ASSERT(kButtonCount == menuposlist_.size());
        const gamedata::zym::GameDataRoot* product = gamedata::zym::GameDataRoot::instance();
        const bool weapons =
            (product != nullptr && (product->context.weaponlist & kWeaponMask) != 0) || debug::debugOpenGalleryWeapon();
        // Counts the visible buttons so far and is also the row the next one gets. A hidden button
        // does not advance it, so the one after takes its place: with only "btn_talvek" hidden,
        // "btn_weapon" moves to row 3 and "btn_config" to row 4.
        std::size_t shown = 0;
        for (const ButtonRow& row : kButtons) {
            GuiNode* button = below(root, row.name);
            if (button == nullptr) {
                continue;
            }
            button->playAnimation(orlet::OlQID("off"));
            if (shown < menuposlist_.size()) {
                // Only the height changes; each button keeps its own horizontal position.
                button->setPosition(button->getPosition()[0], static_cast<float>(menuposlist_[shown][1]));
            }
            const std::string name = row.name;
            bool visible = true;
            if (name == "btn_talvek") {
                visible = isTalvekMenuAvailable();
            } else if (name == "btn_weapon") {
                visible = weapons && !replay;
            } else if (name == "btn_flowchart") {
                // Hidden only in a replay that was not entered from the flowchart; in normal play
                // and in a replay started there it stays.
                visible = !(replay && !enteredFromFlowchart());
            }
            setShown(button, visible);
            if (visible) {
                ++shown;
            }
        }
        nodes::forEachInSubtree(*root, orlet::OlQID("select"), [](GuiNode& node) { node.hide(true); });
        nodes::forEachInSubtree(*root, orlet::OlQID("focus"), [](GuiNode& node) { node.hide(true); });
        const services::GameFrameServices* game = services::GameFrameServices::installed();
        if (game != nullptr && game->isFirstBoot()) {
            // Disabled, not hidden: the button keeps its row, so the stack above does not change.
            setButtonUsable(below(root, "btn_flowchart"), false);
        }
        setButtonUsable(below(root, "btn_save"), !replay);
        setButtonUsable(below(root, "btn_load"), !replay);
    }
    // Must follow the two calls above, because it takes the button's present state as its starting
    // point. In a replay it returns at once, so loading stays disabled.
    updateLoadButton();
    if (GuiNode* background = findChild("menu_bg")) {
        background->hide(true);
    }
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        view_ = game->findView("storymenu");
    }
    if (view_ != nullptr) {
        // Raised before the handlers go in and the focus is set, so that the opening focus does
        // not play the focus sound.
        silentFocus_ = true;
        installViewHandlers();
        // A replay cannot start on the disabled save button: it starts on the flowchart if it was
        // entered from there, otherwise on the configuration button.
        focusButton(!replay ? "btn_save" : enteredFromFlowchart() ? "btn_flowchart" : "btn_config");
    }
    resetChoice();
    setInputEnabled(true);
}

void MenuStoryMain::resetChoice()
{
    closeRequest = false;
    buttonBits = 0;
    guardTime = 0.0f;
    selected_ = nullptr;
    functionMenuOpen = false;
    oneShot = false;
    leaving = false;
}

void MenuStoryMain::installViewHandlers()
{
    auto* view = dynamic_cast<view::ViewBase*>(view_.get());
    if (view == nullptr) {
        return;
    }
    view->setFocusChangedHandler([this](view::ViewBase::Element* previous, view::ViewBase::Element* next) {
        // The sound is for a real move between two different elements while no choice is pending.
        // kChoiceAnimated is masked out because onEndAnimation() can set it without a click.
        if (!silentFocus_ && (buttonBits & ~kChoiceAnimated) == 0 && previous != nullptr && next != nullptr &&
            previous != next) {
            MenuSoundPlayer::instance().playSe(kUiSoundFocus);
        }
        // The silence lasts for one focus change; the next move is heard again.
        silentFocus_ = false;
    });
    view->setInputAllowedHandler([this](const view::ViewBase::InputValue&) { return leaving; });
    view->setElementInputHandler(
        [this](view::ViewBase::Element*, const view::ViewBase::InputValue&) { return leaving; });
    // The handlers hold a pointer to this menu, and this entry lets the destructor know that they
    // are still its own to remove.
    viewHandlersOwner = this;
}

void MenuStoryMain::onTerm()
{
    if (behaviorsOn_) {
        nodes::setButtonAndAnimationBehavior(layout(), this, this, false);
    }
    // Keeps the destructor from removing the behaviours a second time.
    behaviorsOn_ = false;
    // Done while view_ is still held; after the reset below the menu could no longer reach the
    // view to remove its handlers.
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        view->clearInputHandlers();
    }
    if (viewHandlersOwner == this) {
        viewHandlersOwner = nullptr;
    }
    view_.reset();
    resetChoice();
    silentFocus_ = false;
}

void MenuStoryMain::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kMainMenuTextures, static_cast<std::int32_t>(std::size(kMainMenuTextures)));
}

void MenuStoryMain::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t,
                                    std::int32_t)
{
    // A click without a button still passes its parameter on, so the choice is made and only the
    // select mark is left out.
    onButtonClicked(button != nullptr ? button->getNode() : nullptr, param);
}

void MenuStoryMain::onButtonClicked(GuiNode* button, const orlet::OlQID& param)
{
    // Drops an earlier choice together with its kChoiceAnimated bit, so only an animation that
    // ends after this click can mark the new choice as animated.
    buttonBits = 0;
    if (param == orlet::OlQID(kCloseAction)) {
        closeRequest = true;
    }
    buttonBits = choiceOf(param);
    // "to_back" and unknown actions end here, without a select mark, a sound or a change to the
    // input state.
    if (buttonBits == 0) {
        return;
    }
    hideFocus();
    silentFocus_ = true;
    if (GuiNode* root = findChild("menu_root")) {
        nodes::forEachInSubtree(*root, orlet::OlQID("select"), [](GuiNode& node) { node.hide(true); });
    }
    oneShot = true;
    selected_ = button;
    setShown(below(selected_, "select"), true);
    MenuSoundPlayer::instance().playSe(kUiSoundDecide);
    // Keeps a second click from replacing the choice while it is pending; onSubMenuOpened() turns
    // the input on again. With a function menu already open the input stays on, so another button
    // can be picked directly.
    if (!functionMenuOpen) {
        setInputEnabled(false);
    }
}

void MenuStoryMain::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    const auto* named = dynamic_cast<const GuiNode*>(node);
    if (named == nullptr) {
        return;
    }
    if (label == orlet::OlQID("in_start") && named->getName() == orlet::OlQID("menu_title")) {
        setInputEnabled(true);
        return;
    }
    if (label != orlet::OlQID("on_start")) {
        return;
    }
    for (const ButtonRow& row : kButtons) {
        if (named->getName() == orlet::OlQID(row.name)) {
            // Added to the choice and not put in its place: after a click on save the value
            // becomes kChoiceSave together with kChoiceAnimated.
            buttonBits |= kChoiceAnimated;
        }
    }
}

bool MenuStoryMain::onBackInput(std::int32_t count, std::int32_t kind)
{
    if (kind != kInputBack || count <= 0 || guardTime >= kInputGuardSeconds || MenuApi::isModalOpen()) {
        return false;
    }
    // A further press while the request is pending is still reported as handled, but does not play
    // the cancel sound again.
    if (!closeRequest) {
        closeRequest = true;
        MenuSoundPlayer::instance().playSe(kUiSoundCancel);
    }
    return true;
}

void MenuStoryMain::clearSelect()
{
    setShown(below(selected_, "select"), false);
    selected_ = nullptr;
}

void MenuStoryMain::updateLoadButton()
{
    GuiNode* button = below(findChild("menu_root"), "btn_load");
    if (sceneReplay() || button == nullptr) {
        return;
    }
    tvn::gui::IGuiButtonComponent* component = button->asButtonFace();
    const bool current = component != nullptr && component->isButtonEnabled();
    // Starts from the present state, so nothing changes as long as the save list has not been
    // initialised.
    bool wanted = current;
    const saveload::SaveloadManager* saves = saveload::SaveloadManager::instance();
    if (saves != nullptr && saves->isInitedGameDataList()) {
        const gamedata::zym::GameDataRoot* product = gamedata::zym::GameDataRoot::instance();
        const bool autosaveOn = product != nullptr && product->autosave.enableautosaveall;
        // An empty list still leaves loading possible when autosave is on and extra slot 0 holds
        // data.
        wanted = !saves->gameDataList().empty() || (autosaveOn && saves->hasExSlotData(0));
    }
    if (wanted != current) {
        setButtonUsable(button, wanted);
    }
}

void MenuStoryMain::focusButton(const std::string& name)
{
    // The fallback for a name not in the table; onSetup() neither hides nor disables this button,
    // so it can take the focus in a replay too.
    std::string chosen = "btn_config";
    for (const ButtonRow& row : kButtons) {
        if (name == row.name) {
            chosen = name;
        }
    }
    GuiNode* button = below(findChild("menu_root"), chosen.c_str());
    if (view_ != nullptr && button != nullptr) {
        view_->focusElement(button, false);
    }
}

void MenuStoryMain::focusOpener(std::int32_t kind)
{
    // The function menu kinds follow the table order of the first seven
    // buttons.
    if (kind < 0 || kind >= static_cast<std::int32_t>(kButtons.size()) - 1) {
        return;
    }
    // Kind 0 gives "btn_save" and kind 6 "btn_keyguide"; kind 7, the title button, has been turned
    // away above.
    const char* name = kButtons[static_cast<std::size_t>(kind)].name;
    GuiNode* root = findChild("menu_root");
    GuiNode* button = below(root, name);
    if (view_ == nullptr || button == nullptr) {
        return;
    }
    silentFocus_ = true;
    focusButton(name);
    // The screen's opening hid every mark, and a focus that stays where it
    // was moves none.
    nodes::forEachInSubtree(*root, orlet::OlQID("focus"), [](GuiNode& node) { node.hide(true); });
    view::ViewBase::markFocus(button, true);
}

void MenuStoryMain::onSubMenuOpened()
{
    setInputEnabled(true);
    functionMenuOpen = true;
    // The pending choice ends here, so the same click does not still count as a choice while the
    // function menu is open.
    buttonBits = 0;
}

void MenuStoryMain::setInputEnabled(bool enabled)
{
    // Stored even without a layout, so the flag holds the last state asked for.
    inputEnabled_ = enabled;
    if (layout() != nullptr) {
        layout()->setInputEnabled(enabled);
    }
}

} // namespace mirel::app::menu

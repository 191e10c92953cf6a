// The configuration menu's life cycle: set-up and term, the per-frame update
// with its reset questions, the detail page's opening and closing, the back
// input and the focus sound.
#include "game/app/menu/MenuConfig.h"

#include <iterator>

#include "dravel/fw/input/Input.h"
#include "dravel/fw/time/ScopeTimer.h"
#include "dravel/fw/view/View.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuConfigTextPreview.h"
#include "game/app/menu/MenuConfig_local.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/util/GameLog.h"
#include "game/app/view/ViewBase.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiKeySignalComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiSliderComponent.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace mirel::app::menu {
namespace {

using namespace configmenu;
using tvn::gui::GuiNode;

// The frame requests that take the back widget away and give it back.
constexpr std::uint8_t kRequestBackOff = 10;
constexpr std::uint8_t kRequestBackOn = 11;

// The count is taken with std::size where the list is used, so an entry can be added or removed
// here alone.
constexpr const char* kConfigLocalizedTextures[] = {
    "07_cv_00b", "07_cv_01b",   "07_cv_02b",     "07_cv_03b",      "07_cv_04b",   "07_cv_05b",     "07_cv_06b",
    "07_cv_07b", "07_cv_08b",   "07_cv_09b",     "07_cv_10b",      "07_cv_11b",   "07_cv_12b",     "07_cv_13b",
    "07_cv_14b", "07_cv_15b",   "07_cv_16b",     "07_cv_17b",      "07_cv_18b",   "07_cv_19b",     "07_cv_20b",
    "07_cv_21b", "07_cv_22b",   "07_cv_23b",     "07_cv_24b",      "07_cv_25b",   "07_cv_26b",     "07_cv_27b",
    "07_cv_00c", "config_mute", "config_muteon", "config_mutesel", "config_test", "config_teston", "config_testsel",
    "contxt01",  "contxt01on",
};

bool configViewFlag()
{
    return krkrz::StoryFrameState::instance().directConfig != 0;
}

} // namespace

// Also loads the settings through the other constructor, so settings() has values before the first
// onSetup, which loads them again.
MenuConfig::MenuConfig() : MenuConfig("config") {}

MenuConfig::MenuConfig(const char* layoutName) : MenuBase(layoutName)
{
    loadSettings();
}

// Defined here because previews_ needs the complete TextPreview type to be destroyed, and the
// header only declares it.
MenuConfig::~MenuConfig()
{
    freePreviews();
    windowListener_ = nullptr;
    stopVoiceSample();
}

// Null before set-up, after term and for an index other than 0 or 1.
const MenuConfig::TextPreview* MenuConfig::preview(std::int32_t index) const
{
    return previews_ != nullptr && index >= 0 && index < 2 ? &(*previews_)[static_cast<std::size_t>(index)] : nullptr;
}

// Clears each preview before the array goes. A second call finds null and does nothing, which lets
// onSetup, onTerm and the destructor all call it.
void MenuConfig::freePreviews()
{
    if (previews_ != nullptr) {
        for (TextPreview& preview : *previews_) {
            preview.clear();
        }
        previews_.reset();
    }
}

// Starting rewinds both samples first; stopping only drops the running flag and leaves their text
// as it stands.
void MenuConfig::startPreviews(bool start)
{
    if (previews_ == nullptr) {
        return;
    }
    for (TextPreview& preview : *previews_) {
        if (start) {
            preview.reset();
        }
        preview.running = start;
    }
}

void MenuConfig::onLoaded()
{
    hideFocus();
    GuiNode* basic = findChild("menu_basic");
    MenuApi::setVisible(basic, "basic_nx", false);
    MenuApi::setVisible(basic, "basic_st", true);
}

// Adds or removes this menu as listener on the layout's controls. Every kind added here is also
// removed here, so a new kind needs both branches.
void MenuConfig::setBehaviors(bool on)
{
    tvn::gui::GuiMenu* menu = layout();
    // behaviorsOn_ keeps the calls paired: a second onSetup without onTerm adds no listener twice,
    // and a term without set-up removes none.
    if (menu == nullptr || behaviorsOn_ == on) {
        return;
    }
    behaviorsOn_ = on;
    const orlet::OlQID all;
    view::layoutnodes::setButtonAndAnimationBehavior(menu, this, this, on);
    if (on) {
        menu->addCollisionBehavior(this, all);
    } else {
        menu->removeCollisionBehavior(this, all);
    }
    menu->forEachSliderBar(all, [this, on](tvn::gui::IGuiSliderComponent* slider) {
        on ? slider->addListener(this) : slider->removeListener(this);
    });
    menu->forEachTab(
        all, [this, on](tvn::gui::IGuiTabComponent* tab) { on ? tab->addBehavior(this) : tab->removeBehavior(this); });
    menu->forEachButtonSet(all, [this, on](tvn::gui::IGuiButtonSetComponent* set) {
        on ? set->addBehavior(this) : set->removeBehavior(this);
    });
    menu->forEachKeySignal(all, [this, on](tvn::gui::IGuiKeySignalComponent* signal) {
        on ? signal->addBehavior(this) : signal->removeBehavior(this);
    });
}

void MenuConfig::onSetup()
{
    const dravel::fw::time::ScopeTimer timer("<config::onSetup> %g ms", 1000.0, 1.0);
    // Lives until onSetup returns, so it also covers the page refresh and the first focus below.
    const MenuSoundPlayer::ScopedSeMute mute;
    hideFocus();
    // Comes before refreshBasicPage, which shows what the mirror holds.
    loadSettings();
    freePreviews();
    previews_ = std::make_unique<std::array<TextPreview, 2>>();
    GuiNode* detail = findChild("menu_detail");
    (*previews_)[0].attach(MenuApi::findNode(detail, "preview_text1"));
    (*previews_)[1].attach(MenuApi::findNode(detail, "preview_text2"));
    if (layout() != nullptr) {
        setBehaviors(true);
        GuiNode* basic = findChild("menu_basic");
        setVisible(layout(), "menu_basic", true);
        MenuApi::setVisible(basic, "basic_nx", false);
        MenuApi::setVisible(basic, "basic_st", true);
        basicNode_ = MenuApi::findNode(basic, "basic_st");
        refreshBasicPage();
        setVisible(layout(), "menu_detail", false);
        setVisible(layout(), "menu_bg", false);
        // The page carries its heading wherever it opens: the story's main
        // menu opens "f_config" without the direct byte, which only picks the
        // view, and the menu it came from is closed behind it.
        setVisible(layout(), "menu_title", true);
        setVisible(layout(), "menu_back", true);
        layout()->forEachScrollview(orlet::OlQID(),
                                    [](tvn::gui::IGuiScrollviewComponent* scroll) { scroll->setWheelEnabled(true); });
        // The signals are arranged once and then hidden, since only the detail page shows them;
        // openDetail and closeDetail switch them.
        if (GuiNode* signal = findChild("menu_signal")) {
            setSignalNode(signal);
            arrangeSignals();
            signal->hide(true);
        }
    }
    // Three outcomes: a layout other than "f_config" uses the view "config"; "f_config" uses
    // "f_config2" when the direct byte is set and "f_config" when it is zero.
    const char* viewName = layoutName() != "f_config" ? "config" : (configViewFlag() ? "f_config2" : "f_config");
    services::GameFrameServices* game = services::GameFrameServices::installed();
    view_ = game != nullptr ? game->findView(viewName) : nullptr;
    if (view_ != nullptr && basicNode_ != nullptr) {
        // The first focus is placed before the focus handler is installed further down.
        if (GuiNode* first = MenuApi::findNode(basicNode_, "btn_txtspd1")) {
            view_->focusElement(first, false);
        }
    }
    closeRequest = false;
    // After an applied language change the changed flag survives both set-up and term, so the host
    // can still read it.
    if (!languageApplied) {
        changed = false;
    }
    resetStep_ = 0;
    pendingLanguage_ = -1;
    languageStep_ = 0;
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        // Swallows the sound of the first focus change reported to the handler; onFocusChanged
        // clears it after one use.
        suppressFocusSound_ = true;
        view->setFocusChangedHandler(
            [this](view::ViewBase::Element* from, view::ViewBase::Element* to) { onFocusChanged(from, to); });
    }
    if (layout() != nullptr) {
        layout()->setInputEnabled(true);
    }
    measureMonitors();
}

// Undoes onSetup. The listeners go first, while the layout is still there to be walked.
void MenuConfig::onTerm()
{
    setBehaviors(false);
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        // The view is shared and may outlive this menu, while its focus handler holds a plain
        // pointer to the menu. The handlers must therefore be cleared before view_ is dropped.
        view->clearInputHandlers();
    }
    view_.reset();
    focused_ = nullptr;
    closeRequest = false;
    if (!languageApplied) {
        changed = false;
    }
    suppressFocusSound_ = false;
    resetStep_ = 0;
    basicNode_ = nullptr;
    if (layout() != nullptr) {
        layout()->setInputEnabled(false);
    }
    pendingLanguage_ = -1;
    languageStep_ = 0;
    monitorWidth_ = -1;
    monitorHeight_ = -1;
    highestResolution_ = 0;
    windowListener_ = nullptr;
    lastWidth_ = kUnset;
    lastHeight_ = kUnset;
    freePreviews();
}

void MenuConfig::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kConfigLocalizedTextures, static_cast<std::int32_t>(std::size(kConfigLocalizedTextures)));
}

// Asks for the page's own visibility, so a hidden parent does not make an open detail page count
// as closed.
bool MenuConfig::isDetailOpen() const
{
    const GuiNode* detail = findChild("menu_detail");
    return detail != nullptr && detail->isVisibleIgnoringParent();
}

void MenuConfig::update(float dt)
{
    arrangeSignals();
    pollWindowInfo();
    // The speeds are read from the mirror each frame, so a changed slider shows in the samples
    // without a restart. The first sample follows the normal text speed, the second the speed for
    // text already read.
    if (previews_ != nullptr) {
        (*previews_)[0].update(dt, settings_.textSpeed);
        (*previews_)[1].update(dt, settings_.readTextSpeed);
    }
    // Stops at zero: with 0.01 left and a step of 0.016 it becomes 0, not -0.006.
    sliderCooldown_ = std::max(sliderCooldown_ - dt, 0.0f);
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        // Off is handled before on, so when both requests are waiting in the same frame the back
        // widget ends up enabled.
        if (game->cancelRequest(kRequestBackOff)) {
            setEnabled(layout(), "com_back", false);
        }
        if (game->cancelRequest(kRequestBackOn)) {
            setEnabled(layout(), "com_back", true);
        }
    }
    updateLanguageChange();
    updateReset();
}

// Asks before a reset, in two steps. Step 0 waits for pendingReset_ to name a page and opens the
// question; step 1 polls the dialog each frame until it has an answer.
void MenuConfig::updateReset()
{
    static constexpr const char* kQuestions[] = {"string_app_reset_confirm1", "string_app_reset_confirm2",
                                                 "string_app_reset_confirm3"};
    if (resetStep_ == 0) {
        // The range check also guards the index into kQuestions: kResetText is 0 and kResetSave is
        // 2, so kResetSound, 1, asks "string_app_reset_confirm2".
        if (pendingReset_ >= kResetText && pendingReset_ <= kResetSave) {
            resetDialog_ = MenuApi::openYesNoDialog(kQuestions[pendingReset_]);
            resetStep_ = 1;
        }
        return;
    }
    const std::int32_t answer = MenuApi::getResult(resetDialog_);
    // Negative means not answered yet. An answer of 0 carries out the reset; a higher one skips it
    // but still runs the clean-up below.
    if (answer < 0) {
        return;
    }
    if (answer == 0) {
        switch (pendingReset_) {
        case kResetText:
            resetTextPage();
            break;
        case kResetSound:
            resetSoundPage();
            break;
        default:
            resetSavePage();
            break;
        }
    }
    // Both have to return to rest, whatever the answer was: finished() stays false while either is
    // set, and onInputEnd refuses the back input while a page is pending.
    pendingReset_ = kResetNone;
    resetStep_ = 0;
    MenuApi::requestClose(resetDialog_);
    resetDialog_ = 0;
}

// Swaps the basic page for the detail page, always starting at the first tab, scrolled to the top,
// with the focus on the first toggle.
void MenuConfig::openDetail()
{
    GuiNode* detail = findChild("menu_detail");
    if (detail != nullptr) {
        detail->show(true);
        detail->playAnimation(orlet::OlQID("in_start"));
    }
    setVisible(layout(), "menu_basic", false);
    // All three pages are filled here, not just the tab selected below.
    refreshTextPage();
    refreshSoundPage(false);
    refreshSavePage();
    // True only while the code itself selects the tab and scrolls, so callbacks raised in that
    // span can be told from the player's own input.
    refreshing_ = true;
    if (tvn::gui::IGuiTabComponent* tab = MenuApi::findTabNode(detail, "tab")) {
        tab->select(0);
        if (tvn::gui::IGuiNode* page = tab->getPage(0)) {
            if (tvn::gui::IGuiScrollviewComponent* scroll =
                    MenuApi::findScrollviewNode(page->getNode(), "scrollview_txt")) {
                scroll->setScrollPosition(0.0f, 0.0f);
            }
        }
    }
    refreshing_ = false;
    MenuApi::setVisible(detail, "btn_detail_back", false);
    if (view_ != nullptr) {
        if (GuiNode* first = MenuApi::findNode(MenuApi::findNode(detail, "buttonset"), "toggle1")) {
            view_->focusElement(first, false);
        }
    }
    startPreviews(true);
    setVisible(layout(), "menu_signal", true);
}

// Starts the closing; finishCloseDetail completes it. The basic page is already shown while the
// detail page plays its way out, and the game input stays locked until the end.
void MenuConfig::closeDetail()
{
    GuiNode* detail = findChild("menu_detail");
    setVisible(layout(), "menu_basic", true);
    setVisible(layout(), "com_back", true);
    stopVoiceSample();
    setVisible(layout(), "menu_signal", false);
    startPreviews(false);
    lockGameInput(true);
    // A page without its closing animation closes at once, or the input
    // would wait for an end that never comes.
    if (detail == nullptr || !detail->playAnimation(orlet::OlQID("out_start"))) {
        finishCloseDetail(detail);
    }
}

// Reached from the end of "out_start" or straight from closeDetail. It has to run once for each
// closeDetail, as it releases the lock taken there; a null page skips only the hiding.
void MenuConfig::finishCloseDetail(GuiNode* detail)
{
    if (detail != nullptr) {
        detail->hide(true);
    }
    if (layout() != nullptr) {
        layout()->setInputEnabled(true);
    }
    lockGameInput(false);
}

// Pages change when a button's animation ends, not at the click: when "on_start" of "btn_detail"
// ends the detail page opens, and when "out_start" of "menu_detail" ends the closing is completed.
void MenuConfig::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    GuiNode* source = node != nullptr ? node->getNode() : nullptr;
    if (source == nullptr) {
        return;
    }
    const orlet::OlQID& name = source->getName();
    if (label == orlet::OlQID("on_start")) {
        if (name == orlet::OlQID("btn_detail_back") || name == orlet::OlQID("btn_back")) {
            // With the basic page showing, the end of a back button's animation does nothing here.
            if (isDetailOpen()) {
                closeDetail();
            }
        } else if (name == orlet::OlQID("btn_detail")) {
            openDetail();
            if (layout() != nullptr) {
                layout()->setInputEnabled(true);
            }
        }
    } else if (label == orlet::OlQID("out_start") && name == orlet::OlQID("menu_detail")) {
        finishCloseDetail(source);
    }
}

// Back leaves one level at a time: an open detail page closes first, and only the next back asks
// for the whole menu to close. True means the input was used. While a reset or a language change
// is pending it is refused, so the menu cannot close under the question.
bool MenuConfig::onInputEnd(std::int32_t count, std::int32_t type)
{
    if (count <= 0 || type != kInputBack || pendingReset_ >= 0 || pendingLanguage_ >= 0) {
        return false;
    }
    if (isDetailOpen()) {
        closeDetail();
        playSe(kSeCancel);
        return true;
    }
    // A repeated back is still reported as used, but plays no second sound.
    if (!closeRequest) {
        closeRequest = true;
        if (layout() != nullptr) {
            layout()->setInputEnabled(false);
        }
        playSe(kSeCancel);
    }
    return true;
}

void MenuConfig::closeOnCancel()
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    const int action = input::GameKeyMap::currentCancelAction();
    // The cast makes a negative action a huge number, so this one comparison rejects both -1 and
    // an action past the end of the table before it is looked up.
    if (input != nullptr && static_cast<std::size_t>(action) < input->actionTable().size() &&
        input->isActionTrigger(action) != 0) {
        onInputEnd(1, kInputBack);
    }
}

// Sounds only for a real move between two different elements: gaining a first focus, losing it or
// focusing the same element again is silent.
void MenuConfig::onFocusChanged(tvn::gui::IGuiElement* from, tvn::gui::IGuiElement* to)
{
    focused_ = to;
    if (!suppressFocusSound_ && from != nullptr && to != nullptr && from != to) {
        GuiNode* node = to->getNode();
        tvn::gui::IGuiButtonComponent* button = node != nullptr ? node->asButtonFace() : nullptr;
        // A button whose action is "to_back" takes the focus silently; an element that is not a
        // button does sound.
        if (button == nullptr || !(button->getActionParam() == orlet::OlQID("to_back"))) {
            playSe(kSeFocus);
        }
    }
    // Cleared by every change, even one that would have been silent anyway, so the suppression
    // never lasts beyond one report.
    suppressFocusSound_ = false;
}

// Only logs the device change; a missing node is logged with an empty name.
void MenuConfig::onKeySignalChanged(tvn::gui::IGuiNode* signal, std::int32_t deviceType)
{
    const GuiNode* node = signal != nullptr ? signal->getNode() : nullptr;
    MIREL_LOG_DEBUG("KeySignalModeChange: %s (%d)", node != nullptr ? node->getName().c_str() : "",
                    static_cast<int>(deviceType));
}

void MenuConfig::playSe(std::int32_t index) const
{
    MenuSoundPlayer::instance().playSe(index);
}

} // namespace mirel::app::menu

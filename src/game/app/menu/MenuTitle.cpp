/*
 * Sets up the title layout, picks the menu and logo that fit the reader's progress, and turns
 * clicks, releases, focus moves and finished animations into flags and result bits. onSetup hooks
 * the callbacks, chooses the pattern and then clears the run-time fields; onTerm takes the hooks
 * off again. Between frames, onButtonClicked adds a choice to resultBits and onEndAnimation sets
 * stepDone_ or movieStep_ when the ended animation fits state_. The state machine in update()
 * reads those flags on its next pass, while resultBits stays set until enterMainMenu or a reset
 * clears it.
 */
#include "game/app/menu/MenuTitle.h"

#include <cstdio>
#include <iterator>

#include "dravel/fw/view/View.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/util/GameLog.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/saveload/SaveloadManager.h"
#include "game/app/menu/MenuTitle_local.h"
#include "game/app/view/ViewBase.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

namespace nodes = view::layoutnodes;
using tvn::gui::GuiNode;

constexpr const char* kTitleLocalizedTextures[] = {
    "t_press_1",    "t_press_2",    "t_newgame_1",  "t_newgame_2", "t_newgame_3", "t_continue_1",
    "t_continue_2", "t_continue_3", "t_continue_4", "t_load_1",    "t_load_2",    "t_load_3",
    "t_load_4",     "t_gallery_2",  "t_gallery_3",  "t_gallery_4", "t_config_1",  "t_config_2",
    "t_config_3",   "t_config_4",   "t_le_1",       "t_le_2",      "t_le_3",      "t_le_4",
    "t_exit_1",     "t_exit_2",     "t_exit_3",     "t_exit_4",    "mainlogo",
};
constexpr const char* kTitleButtons[] = {"btn_newgame", "btn_continue", "btn_load",
                                         "btn_gallery", "btn_config",   "btn_lastepisode"};
constexpr const char* kMovieWaitRow = "tit_movie_start_wait_time";
constexpr std::int32_t kOpeningMovieCount = 3;

// Pairs a click parameter with the bit it sets. Only choices that need nothing but their bit
// belong here; the gallery, last episode and exit clicks have further steps and are handled one by
// one in onButtonClicked.
struct ResultAction {
    const char* action;
    std::uint32_t bit;
};
constexpr ResultAction kResultActions[] = {
    {"to_scenario", MenuTitle::kScenario},
    {"to_continue", MenuTitle::kContinue},
    {"to_loadgame", MenuTitle::kLoadGame},
    {"to_config", MenuTitle::kConfig},
};

bool nameIs(const GuiNode& node, const char* name)
{
    return node.getName() == orlet::OlQID(name);
}

bool isLogoName(const GuiNode& node)
{
    for (const char* logo : titlemenu::kLogoNames) {
        if (nameIs(node, logo)) {
            return true;
        }
    }
    return false;
}

// "menu_1" … "menu_7" or "menu_1_1" … "menu_7_1".
bool isPatternNodeName(const GuiNode& node)
{
    for (std::int32_t n = 1; n <= titlemenu::kPatternCount; ++n) {
        if (nameIs(node, titlemenu::patternNodeName(n).c_str()) ||
            nameIs(node, MenuTitle::makeMenuNodeName(n).c_str())) {
            return true;
        }
    }
    return false;
}

bool isTitleButtonName(const GuiNode& node)
{
    for (const char* button : kTitleButtons) {
        if (nameIs(node, button)) {
            return true;
        }
    }
    return false;
}

// Takes a null parent so that lookups can be chained: if "btn_lastepisode" is missing, the search
// for its "focus" gives null too and the caller checks once.
GuiNode* titleNodeBelow(GuiNode* parent, const char* name)
{
    return parent != nullptr ? nodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
}

} // namespace

std::string titlemenu::patternNodeName(std::int32_t n)
{
    // The longest result, "menu_" with an 11-character negative number and the terminator, takes
    // 17 bytes, so nothing is cut off.
    char name[32];
    std::snprintf(name, sizeof name, "menu_%d", static_cast<int>(n));
    return name;
}

std::string MenuTitle::makeMenuNodeName(std::int32_t n)
{
    return titlemenu::patternNodeName(n) + "_1";
}

MenuTitle::~MenuTitle()
{
    if (behaviorsOn_) {
        nodes::setButtonAndAnimationBehavior(layout(), this, this, false);
    }
}

// The order of the steps matters. resetFields leaves pattern_, saveData_ and logo_ alone, so
// setupPattern may run before it; movieCounter_ is back at 0 before fillAvailableMovies builds a
// list of another length; and view_ must be fetched before installViewHandlers, which does nothing
// without it. With no layout, set-up stops before anything is hooked.
void MenuTitle::onSetup()
{
    if (layout() == nullptr) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "menu");
        return;
    }
    nodes::setButtonAndAnimationBehavior(layout(), this, this, true);
    behaviorsOn_ = true;
    setupPattern();
    resetFields();
    const auto row = gamedata::GameDataUtil::findUiconst(kMovieWaitRow);
    movieWaitTime_ = row != nullptr ? row->float_value() : 0.0f;
    fillAvailableMovies();
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        view_ = game->findView("title");
    }
    installViewHandlers();
    setInputEnabled(false);
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    if (common != nullptr && common->frameValue5 != 0) {
        // Back from a replayed scene: the sub-frame opens the gallery over
        // the main menu at once.
        skipToMainMenu();
    }
}

void MenuTitle::skipToMainMenu()
{
    setNodesVisible("menu_0", false);
    playOnLogo("inmenu_start");
    setInputEnabled(false);
    state_ = kMainMenu;
}

// Leaves state_ as it is, so in kMainMenu the end of "out_start" hides the node but does not set
// stepDone_. Call it before enterMainMenu, which may change pattern_.number and with it the node
// that is named here.
void MenuTitle::hideMainMenu()
{
    playOnLogo("inmenu_start");
    hideWith(makeMenuNodeName(pattern_.number).c_str(), "out_start");
}

// Shared by set-up and tear-down. The pattern, the movie list, the wait time and the input switch
// are not touched and keep their values.
void MenuTitle::resetFields()
{
    state_ = kLogoIn;
    resultBits = 0;
    exitConfirmed = false;
    MenuBase::onInputBegin();
    anyInputFlag_ = decideFlag_ = backFlag_ = stepDone_ = false;
    backRequested_ = exitRequest_ = false;
    movieCounter_ = 0;
    idleTime_ = 0.0f;
    movieStep_ = false;
    escapeHold_ = 0;
    exitDialogId_ = 0;
    focusedName_.clear();
    viewBlocked_ = false;
}

// Bit i of movieopen unlocks movie i. A value of 5 has bits 0 and 2 set, so movies_ becomes {0, 2}
// and the idle movie alternates between "op01.ogv" and "op03.ogv". Without game data the list
// stays empty unless the debug switch opens all three, and an empty list keeps the idle movie from
// starting.
void MenuTitle::fillAvailableMovies()
{
    movies_.clear();
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    const std::int32_t opened = common != nullptr ? common->system.movieopen : 0;
    const bool all = debug::debugOpenGalleryMovie();
    for (std::int32_t i = 0; i < kOpeningMovieCount; ++i) {
        if (all || (opened & (1 << i)) != 0) {
            movies_.push_back(i);
        }
    }
}

void MenuTitle::installViewHandlers()
{
    auto* view = dynamic_cast<view::ViewBase*>(view_.get());
    if (view == nullptr) {
        return;
    }
    view->setFocusChangedHandler(
        [this](view::ViewBase::Element* from, view::ViewBase::Element* to) { onFocusChanged(from, to); });
    view->setInputAllowedHandler([this](const view::ViewBase::InputValue&) { return viewBlocked_; });
}

void MenuTitle::onTerm()
{
    if (behaviorsOn_) {
        nodes::setButtonAndAnimationBehavior(layout(), this, this, false);
    }
    behaviorsOn_ = false;
    // The handlers capture this, so they are cleared before the reference is let go; the view is
    // shared and can outlive the menu.
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        view->clearInputHandlers();
    }
    view_.reset();
    resetFields();
    logo_ = nullptr;
}

void MenuTitle::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kTitleLocalizedTextures, static_cast<std::int32_t>(std::size(kTitleLocalizedTextures)));
}

void MenuTitle::setupPattern()
{
    const TitleProgress progress = currentTitleProgress();
    pattern_ = chooseTitlePattern(progress);
    saveData_ = progress.saveData;
    for (std::int32_t n = 0; n <= titlemenu::kPatternCount; ++n) {
        setNodesVisible(titlemenu::patternNodeName(n).c_str(), false);
        setNodesVisible(makeMenuNodeName(n).c_str(), false);
    }
    for (GuiNode* node : {patternNode(false), patternNode(true)}) {
        if (GuiNode* load = titleNodeBelow(node, "btn_load")) {
            if (tvn::gui::IGuiButtonComponent* button = load->asButtonFace()) {
                button->setEnabled(saveData_);
            }
        }
    }
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    const auto* product = gamedata::zym::GameDataRoot::instance();
    // A seen last episode outranks cleared routes: when both hold, the "title_complete" logo is
    // shown.
    const char* shown = titlemenu::kLogoNormal;
    if (product != nullptr && product->system.lastepflag) {
        shown = titlemenu::kLogoComplete;
    } else if (common != nullptr && allRoutesCleared(common->system.gameclear)) {
        shown = titlemenu::kLogoClear;
    }
    for (const char* logo : titlemenu::kLogoNames) {
        // Compares pointers, not text. This works because shown is set from the same constants
        // that kLogoNames is built from; a separate literal with equal text could leave every logo
        // hidden.
        setNodesVisible(logo, logo == shown);
    }
    setNodesVisible("menu_movie", false);
    logo_ = findChild(shown);
    MenuApi::setImage(logo_, "img_logo", "mainlogo");
    if (GuiNode* version = findChild("version_txt"); version != nullptr && version->asTextFace() != nullptr) {
        version->asTextFace()->setText("");
    }
}

GuiNode* MenuTitle::patternNode(bool focusNode) const
{
    const std::string name =
        focusNode ? makeMenuNodeName(pattern_.number) : titlemenu::patternNodeName(pattern_.number);
    return findChild(name.c_str());
}

void MenuTitle::focusDefaultButton()
{
    hideFocus();
    if (pattern_.number > titlemenu::kPatternCount) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "menuptn_ < num");
    }
    GuiNode* menu = patternNode(true);
    const auto* product = gamedata::zym::GameDataRoot::instance();
    if (product != nullptr && product->system.lastepflag) {
        // The last episode was seen: its button stays, unmarked, and the
        // story goes on from the saves.
        if (GuiNode* focus = titleNodeBelow(titleNodeBelow(menu, "btn_lastepisode"), "focus")) {
            focus->hide(true);
        }
        focusButton(titleNodeBelow(menu, "btn_continue") != nullptr ? "btn_continue" : "btn_newgame");
        return;
    }
    focusButton(pattern_.firstFocus());
}

void MenuTitle::focusButton(const char* name)
{
    GuiNode* button = titleNodeBelow(patternNode(true), name);
    if (view_ != nullptr && button != nullptr) {
        view_->focusElement(button, false);
    }
}

// Progress may have changed while another screen was open, so the pattern is chosen again. The old
// result bits and input flags are cleared so that the previous choice is not read a second time.
void MenuTitle::enterMainMenu()
{
    playOnLogo("outmenu_start");
    MenuApi::setImage(logo_, "img_logo", "mainlogo");
    resultBits = 0;
    anyInputFlag_ = decideFlag_ = backFlag_ = false;
    const TitleProgress progress = currentTitleProgress();
    pattern_ = chooseTitlePattern(progress);
    saveData_ = progress.saveData;
    showWith(makeMenuNodeName(pattern_.number).c_str(), "in_start");
    const saveload::SaveloadManager* saves = saveload::SaveloadManager::instance();
    // Needs an initialised list and, besides that, either an entry in it or data in ex slot 0.
    // Otherwise a focus left on the load button moves to the pattern's first button.
    const bool loadable = saves != nullptr && saves->isInitedGameDataList() &&
                          (!saves->gameDataList().empty() || saves->hasExSlotData(0));
    if (!loadable && focusedName_ == "btn_load") {
        focusButton(pattern_.firstFocus());
    }
}

// Keeps the flag even without a layout, because update and anyKeyFound read inputEnabled_ to
// decide which keys count.
void MenuTitle::setInputEnabled(bool enabled)
{
    inputEnabled_ = enabled;
    if (layout() != nullptr) {
        layout()->setInputEnabled(enabled);
    }
}

void MenuTitle::showWith(const char* name, const char* label)
{
    nodes::forEachNamed(layout(), orlet::OlQID(name), [label](GuiNode& node) {
        node.show(true);
        node.playAnimation(orlet::OlQID(label));
    });
}

// A node that can play the label stays visible for now; onEndAnimation hides it when "out_start"
// ends, unless it is a logo.
void MenuTitle::hideWith(const char* name, const char* label)
{
    nodes::forEachNamed(layout(), orlet::OlQID(name), [label](GuiNode& node) {
        if (!node.playAnimation(orlet::OlQID(label))) {
            node.hide(true);
        }
    });
}

void MenuTitle::playOnLogo(const char* label)
{
    if (logo_ != nullptr) {
        logo_->playAnimation(orlet::OlQID(label));
    }
}

// Setting stepDone_ makes the next stepPrompt leave kPrompt. For a key that is the same frame,
// since update calls this before stepState; for a click on "sel_press" between frames it is the
// following update.
void MenuTitle::acceptPrompt()
{
    stepDone_ = true;
    setInputEnabled(false);
    setViewBlocked(true);
    if (GuiNode* press = titleNodeBelow(findChild("menu_0"), "btn_press")) {
        press->playAnimation(orlet::OlQID("press_start"));
    }
    MenuSoundPlayer::instance().playSe(titlemenu::kUiSoundTitleDecide);
}

// Records the release for the next update, where any of the three flags counts as a key. A back or
// decide that fails the quick-release check sets no flag and is not taken, and neither is a
// release with a count of zero or less.
bool MenuTitle::onInputEnd(std::int32_t count, std::int32_t kind)
{
    if (count <= 0) {
        return false;
    }
    if ((kind == kInputBack || kind == kInputDecide) && isQuickRelease()) {
        (kind == kInputBack ? backFlag_ : decideFlag_) = true;
        return true;
    }
    if (kind == kInputAny) {
        anyInputFlag_ = true;
    }
    return false;
}

// A first focus or a lost one has a null end. It plays no sound and keeps focusedName_, which
// changes only on a move between two elements.
void MenuTitle::onFocusChanged(tvn::gui::IGuiElement* from, tvn::gui::IGuiElement* to)
{
    if (from == nullptr || to == nullptr || from == to) {
        return;
    }
    MenuSoundPlayer::instance().playSe(titlemenu::kUiSoundTitleFocus);
    if (const GuiNode* node = to->getNode()) {
        focusedName_ = node->getName().c_str();
    }
}

void MenuTitle::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t,
                                std::int32_t)
{
    onButtonClicked(button != nullptr ? button->getNode() : nullptr, param);
}

void MenuTitle::onButtonClicked(GuiNode* button, const orlet::OlQID& param)
{
    // Tells a new choice from a click that adds no bit; only a new one turns input off.
    // "to_continue", for example, takes resultBits from 0 to 4, and the end of the button's
    // "on_start" later makes it 5.
    const std::uint32_t before = resultBits;
    if (param == orlet::OlQID("sel_press")) {
        acceptPrompt();
        return;
    }
    for (const ResultAction& entry : kResultActions) {
        if (param == orlet::OlQID(entry.action)) {
            resultBits |= entry.bit;
        }
    }
    if (param == orlet::OlQID("to_gallery")) {
        resultBits |= kGallery;
        // Focused again when the reader comes back from the gallery.
        if (view_ != nullptr && button != nullptr) {
            view_->focusElement(button, false);
        }
    } else if (param == orlet::OlQID("to_lastep")) {
        resultBits |= kLastEpisode;
        if (auto* product = gamedata::zym::GameDataRoot::instance()) {
            product->context.route = kLastEpisodeRoute;
        }
        krkrz::Kag::setPlayMode(kLastEpisodeRoute, kLastEpisodeIndex);
    } else if (param == orlet::OlQID("sel_exit")) {
        resultBits |= kExit;
        MenuSoundPlayer::instance().playSe(titlemenu::kUiSoundTitleDecide);
    }
    if (resultBits != before) {
        setInputEnabled(false);
    }
}

// An animation's end sets stepDone_ only in the state that waits for it, so a late end from
// another step cannot skip one. The "in_start" that endIdleMovie plays on the logo, for example,
// ends outside kLogoIn and advances nothing.
void MenuTitle::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    auto* named = dynamic_cast<GuiNode*>(node);
    if (named == nullptr) {
        return;
    }
    MIREL_LOG_DEBUG("label:%s    name:%s    tag:%s", label.c_str(), named->getName().c_str(), named->getTag().c_str());
    const bool in = label == orlet::OlQID("in_start");
    const bool out = label == orlet::OlQID("out_start");
    if (out && !isLogoName(*named)) {
        // A node hidden over its out animation is gone once it ends.
        named->hide(true);
    }
    // One flag serves both ends of the movie panel. kMovieIn and kMovieOut can share it because
    // only one of them is current at a time.
    if (nameIs(*named, "menu_movie") && (in || out)) {
        movieStep_ = true;
    } else if (label == orlet::OlQID("on_start") && isTitleButtonName(*named)) {
        resultBits |= kDecideAnimated;
    } else if ((in && isLogoName(*named) && state_ == kLogoIn) ||
               (in && nameIs(*named, "menu_0") && state_ == kPromptIn) ||
               (in && isPatternNodeName(*named) && state_ == kMenuIn) ||
               (label == orlet::OlQID("title_start") && isLogoName(*named) && state_ == kTitleStart) ||
               (out && isPatternNodeName(*named) && state_ == kMenuOut)) {
        stepDone_ = true;
    }
}

} // namespace mirel::app::menu

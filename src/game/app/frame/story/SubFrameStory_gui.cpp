// The GUI manager's menu events for the story's layouts, matched to the
// embedded menu of the same layout name, and the loader's download events,
// shown as system menu objects.
#include <memory>
#include <string>

#include "dravel/fw/frame/MainFrame.h"
#include "game/app/util/GameLog.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

// System menu object kinds of the download dialogs.

// The line of the running scenario's current position; -1 without one.
std::int32_t currentScenarioLine()
{
    // The shared pointer is held for the whole function, so the scenario stays alive while its
    // span is read.
    const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
    const krkrz::ScenarioSpan* span = scenario != nullptr ? scenario->currentSpan() : nullptr;
    return span != nullptr ? span->line() : -1;
}

// Needs a non-null menu, so the event handlers test for null before they call it.
std::string layoutName(const tvn::gui::GuiMenu* menu)
{
    return menu->getName().c_str();
}

} // namespace

// The owner gets the layout before onLoaded runs, so onLoaded can already use it. MenuApi is told
// about every non-null menu, whether or not an embedded menu owns it.
void SubFrameStory::onLoadedMenu(tvn::gui::GuiMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    const std::string name = layoutName(menu);
    if (menu::MenuBase* owner = findMenuByLayout(name)) {
        MIREL_LOG_INFO("onLoadedMenu : %s", name.c_str());
        owner->storeLayout(menu);
        owner->onLoaded();
    } else {
        MIREL_LOG_DEBUG("onLoadedMenu : %s", name.c_str());
    }
    menu::MenuApi::onMenuLoaded(menu);
    menu::MenuApi::setMenuPriority(menu);
}

// Sounds are registered before the owner is looked up, so layouts without an owner have them too.
// onClosedMenu removes them in the same way for all layouts.
void SubFrameStory::onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t)
{
    if (menu == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onOpenMenu : %s", layoutName(menu).c_str());
    menu::MenuSoundPlayer::instance().registerWith(menu);
    menu::MenuBase* owner = findMenuByLayout(layoutName(menu));
    if (owner == nullptr) {
        return;
    }
    if (owner == &menuFlowchart_) {
        menuFlowchart_.resetInputState();
    }
    owner->attachLayout(menu);
    // Taken as the configuration opens, before anything can be changed in it. Without game data
    // the language is recorded as 0, and without a running scenario the line is -1.
    if (owner == &menuConfig_) {
        const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
        languageAtConfigOpen_ = root != nullptr ? root->config.language : 0;
        reloadLine_ = currentScenarioLine();
    }
}

// The main menu is closed only once the menu above it is fully open. The flowchart is an exception
// and leaves it open, which the touch routing relies on: it looks for the flowchart only while the
// main menu is open.
void SubFrameStory::onOpenedMenu(tvn::gui::GuiMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onOpenedMenu : %s", layoutName(menu).c_str());
    menu::MenuBase* owner = findMenuByLayout(layoutName(menu));
    if (owner == nullptr || owner == &menuStoryMain_) {
        return;
    }
    owner->onHook();
    bool closesMainMenu = false;
    if (owner == &menuSave_ || owner == &menuLoad_) {
        closesMainMenu = true;
    } else if (owner == &menuFlowchart_) {
        // The wait the flowchart's opening pushed is over.
        if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
            engine->popWaiting(1);
        }
    } else {
        closesMainMenu =
            owner == &menuTalvek_ || owner == &menuWeapon_ || owner == &menuConfig_ || owner == &menuKeyGuide_;
    }
    if (closesMainMenu) {
        menuStoryMain_.setOpen(false);
    }
    menuStoryMain_.setInputEnabled(true);
}

// Text settings are applied when the configuration starts to close, without waiting for
// onClosedMenu.
void SubFrameStory::onCloseMenu(tvn::gui::GuiMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onCloseMenu : %s", layoutName(menu).c_str());
    if (findMenuByLayout(layoutName(menu)) == &menuConfig_) {
        applyTextConfig();
    }
}

// onTerm runs while the owner still holds its layout; releasing first would leave it nothing to
// clean up with.
void SubFrameStory::onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t)
{
    if (menu == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onClosedMenu : %s", layoutName(menu).c_str());
    if (menu::MenuBase* owner = findMenuByLayout(layoutName(menu))) {
        owner->onTerm();
        owner->releaseLayout();
    }
    menu::MenuSoundPlayer::instance().unregisterFrom(menu);
}

// An id of 0 means no dialog is shown. Because the id is zeroed after the request, a second call
// does nothing.
void SubFrameStory::closeDownloadObject()
{
    if (downloadObjectId_ != 0) {
        menu::MenuApi::requestClose(downloadObjectId_);
        downloadObjectId_ = 0;
    }
}

// Only foreground downloads show anything. The previous dialog is closed first because there is
// one id to remember, and a result of 0 or less is stored as 0 so that it is never passed to
// requestClose.
void SubFrameStory::onDownloadStart(bool background, const loader::DownloadProgress* progress)
{
    if (background) {
        return;
    }
    closeDownloadObject();
    const std::int32_t id = menu::MenuApi::openDownloadProgress(progress);
    downloadObjectId_ = id > 0 ? id : 0;
}

void SubFrameStory::onDownloadFinish(bool background, const loader::DownloadProgress*)
{
    if (!background) {
        closeDownloadObject();
    }
}

void SubFrameStory::onDownloadRetry(bool background)
{
    // The retry dialog has been answered: it closes like a finished batch.
    if (!background) {
        closeDownloadObject();
    }
}

// Replaces the progress display with the retry dialog under the same id. retryAnswer is handed on
// to the dialog and is not written here; onDownloadRetry later closes the dialog.
void SubFrameStory::onDownloadError(bool background, int error, int* retryAnswer)
{
    if (background) {
        return;
    }
    closeDownloadObject();
    const std::int32_t id = menu::MenuApi::openRetryDialog(error, retryAnswer);
    downloadObjectId_ = id > 0 ? id : 0;
}

} // namespace mirel::app::frame::story

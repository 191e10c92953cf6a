// The configuration menu opened from the story menu (steps 15 to 19): its
// results applied to the text, the system save it asks for, the return to
// the title after a confirmed language change, and the reload of the script
// text when the menu closed in another language, which returns to the line
// that was current when the menu opened.
#include <string>

#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "tvn/gui/GuiManager.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

// The system-save notice: longer when closing the menu saved, shorter
// before the story leaves for the title.
constexpr float kSaveNoticeSeconds = 0.8f;
constexpr float kLanguageNoticeSeconds = 0.5f;
// The least time the notice shows before the story fades out, and before the
// menu closes after a save.
constexpr float kLanguageLeaveAfterSaveSeconds = 0.6f;
constexpr float kCloseAfterSaveSeconds = 1.0f;
constexpr float kLanguageLeaveFadeSeconds = 0.3f;

std::int32_t configuredLanguage()
{
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr ? root->config.language : 0;
}

// Steps of the text reload.
enum ReloadStep : std::int32_t {
    kReloadRequest = 0,
    kReloadWaitText = 1,
    kReloadLayouts = 2,
    kReloadJumpToLine = 3,
    kReloadWaitJump = 4,
};

} // namespace

std::int32_t SubFrameStory::updateConfigMenu(float dt)
{
    MainFrame& frame = mainFrame();
    switch (menuStep_) {
    case kMenuConfigFirst: {
        menuConfig_.update(dt);
        menuConfig_.closeOnCancel();
        if (menuConfig_.finished() || (menuStoryMain_.buttonBits & ~kButtonConfig) != 0) {
            menuConfig_.closeRequest = false;
            menuConfig_.textDisplayChanged = false;
            applyTextConfig();
            if (menuConfig_.changed) {
                menuConfig_.changed = false;
                configSavePending_ = true;
                if (auto* saves = saveload::SaveloadManager::instance()) {
                    saves->saveSystemDataAsync(true);
                }
                addSystemMessage("string_msg_sys_save", kSaveNoticeSeconds);
                systemSaveStart_ = storyClock_;
            }
            menuStep_ = kMenuConfigSaveWait;
        } else if (menuConfig_.languageApplied) {
            menuConfig_.languageApplied = false;
            if (auto* saves = saveload::SaveloadManager::instance()) {
                saves->saveSystemDataAsync(true);
            }
            addSystemMessage("string_msg_sys_save", kLanguageNoticeSeconds);
            frame.setInputLocked(true);
            systemSaveStart_ = storyClock_;
            menuStep_ = kMenuConfigLeave;
        } else if (menuConfig_.textDisplayChanged) {
            menuConfig_.textDisplayChanged = false;
            applyTextFont();
        }
        menuStoryMain_.buttonBits = 0;
        menuStoryMain_.updateLoadButton();
        return 0;
    }
    case kMenuConfigLeave:
        if (!saveload::saveloadBusy() && storyClock_ - systemSaveStart_ >= kLanguageLeaveAfterSaveSeconds) {
            systemSaveStart_ = 0.0f;
            fadeToBlack(kLanguageLeaveFadeSeconds);
            menuStep_ = kMenuConfigLeaveFade;
        }
        return 0;
    case kMenuConfigLeaveFade:
        if (!fadeFinished()) {
            return 0;
        }
        // The scene flow goes back to the title, which is read in the new
        // language.
        return kLeave;
    case kMenuConfigReload:
        if (updateTextReload() == 0) {
            krkrz::Kag::update(dt);
            return 0;
        }
        setMenuKeyMode();
        hideMenuLayout("f_config");
        changeView("storymenu");
        menuStoryMain_.focusButton(configReturnButton_);
        menuStep_ = kMenuFunctionClosing;
        return 0;
    case kMenuConfigSaveWait:
        if (saveload::saveloadBusy() ||
            (configSavePending_ && storyClock_ - systemSaveStart_ < kCloseAfterSaveSeconds)) {
            return 0;
        }
        configSavePending_ = false;
        systemSaveStart_ = 0.0f;
        if (configuredLanguage() == languageAtConfigOpen_) {
            hideMenuLayout("f_config");
            changeView("storymenu");
            menuStep_ = kMenuFunctionClosing;
        } else {
            reloadStep_ = kReloadRequest;
            menuStep_ = kMenuConfigReload;
        }
        return 0;
    default:
        return 0;
    }
}

std::int32_t SubFrameStory::updateTextReload()
{
    gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    switch (reloadStep_) {
    case kReloadRequest: {
        std::string scenario = krkrz::Kag::getCurrentScenarioName();
        if (const std::size_t dot = scenario.rfind(".ks"); dot != std::string::npos) {
            scenario.erase(dot);
        }
        if (resident != nullptr) {
            resident->reloadScriptText(scenario);
        }
        // The three menus show script text: their layouts are read again
        // in the new language once they have closed.
        for (menu::MenuBase* menu :
             {static_cast<menu::MenuBase*>(&menuStory_), static_cast<menu::MenuBase*>(&menuHistory_),
              static_cast<menu::MenuBase*>(&menuControl_)}) {
            releaseReloadedLayout(*menu);
        }
        reloadStep_ = kReloadWaitText;
        return 0;
    }
    case kReloadWaitText:
        if (resident != nullptr) {
            resident->textJobManager().update();
            if (resident->textJobManager().inFlight() != 0) {
                return 0;
            }
        }
        reloadStep_ = kReloadLayouts;
        return 0;
    case kReloadLayouts:
        if (menuStory_.isOpen() || menuHistory_.isOpen() || menuControl_.isOpen()) {
            return 0;
        }
        loadMenu(menuStory_.layoutName().c_str());
        loadMenu(menuHistory_.layoutName().c_str());
        loadMenu(menuControl_.layoutName().c_str());
        if (const auto layer = krkrz::Kag::textLayer()) {
            layer->resetToDefaultStyle();
        }
        if (reloadLine_ < 0) {
            if (auto* backlog = fw::backlog::BacklogManager::instance()) {
                backlog->rebuildPages();
            }
            reloadStep_ = kReloadRequest;
            return 1;
        }
        // The backlog is rebuilt by replaying the scenario from its top.
        if (auto* backlog = fw::backlog::BacklogManager::instance()) {
            backlog->clear(true);
        }
        krkrz::Kag::requestJumpToLine(0, {});
        reloadStep_ = kReloadJumpToLine;
        return 0;
    case kReloadJumpToLine:
        if (!jumpPending()) {
            krkrz::Kag::requestJumpToLine(reloadLine_, {});
            reloadStep_ = kReloadWaitJump;
        }
        return 0;
    case kReloadWaitJump:
        if (jumpPending()) {
            return 0;
        }
        reloadLine_ = -1;
        reloadStep_ = kReloadRequest;
        return 1;
    default:
        return 1;
    }
}

void SubFrameStory::releaseReloadedLayout(menu::MenuBase& menu)
{
    menu.releaseLayout();
    unloadMenu(menu.layoutName().c_str());
}

} // namespace mirel::app::frame::story

// The story frame's view changes: into the story menu, the backlog, the
// save view and the menus opened by shortcut, and back to the story view.
// Every way out of play holds a showing date title and stops the play mode,
// so neither runs on behind a menu.
#include "dravel/fw/view/Service.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

constexpr float kMenuShowSeconds = 0.5f;

} // namespace

void SubFrameStory::leavePlay()
{
    if (StoryPlayController* play = StoryPlayController::instance()) {
        play->holdDateTitle();
        play->stopPlayMode();
    }
    gesture_.cancel();
}

std::int32_t SubFrameStory::openMenuByShortcut(std::uint32_t bits)
{
    if ((bits & kActionStoryMenu) != 0) {
        return openStoryMenu();
    }
    if ((bits & kActionSave) != 0) {
        krkrz::StoryFrameState::instance().openSaveMenu = true;
        openSaveView();
        return kStateSaveFromPlay;
    }
    MainFrame& frame = mainFrame();
    std::int32_t state = 0;
    if ((bits & kActionLoad) != 0) {
        app::story::rootvalues::directLoad() = 1;
        if (!layoutLoaded("f_loadgame")) {
            loadMenu("f_loadgame");
        }
        frame.setInputLocked(false);
        setSaveLoadKeyMode();
        state = kStateLoadFromPlay;
    } else if ((bits & kActionConfig) != 0) {
        app::story::rootvalues::directConfig() = 1;
        if (!layoutLoaded("f_config")) {
            loadMenu("f_config");
        }
        frame.setInputLocked(false);
        setMenuKeyMode();
        state = kStateConfigFromPlay;
    } else if ((bits & kActionTitle) != 0) {
        frame.setInputLocked(false);
        setMenuKeyMode();
        state = kStateTitleFromPlay;
    } else {
        return 0;
    }
    openMenuKind_ = -1;
    directMenuStep_ = 0;
    leavePlay();
    return state;
}

std::int32_t SubFrameStory::openStoryMenu()
{
    showLayout("f_commenubg", kMenuShowSeconds);
    waitPushed_ = 0;
    waitTime_ = 0.0f;
    MainFrame& frame = mainFrame();
    std::int32_t state = kStateStoryMenu;
    if (saveload::saveloadListReady()) {
        showMenuLayout("storymenu", "storymenu");
        frame.setInputLocked(false);
    } else {
        // The menu's save and load buttons need the slot list: state 5 waits
        // for it with input locked.
        frame.setInputLocked(true);
        state = kStateWaitSaves;
    }
    setMenuKeyMode();
    openMenuKind_ = -1;
    menuStep_ = 0;
    leavePlay();
    return state;
}

void SubFrameStory::showMenuLayout(const char* layout, const char* view)
{
    showLayout(layout, kMenuShowSeconds);
    changeView(view != nullptr ? view : layout);
    if (menu::MenuBase* owner = findMenuByLayout(layout)) {
        // A back release during its last closing is no request of this showing.
        owner->closeRequest = false;
        owner->setOpen(true);
    }
    // A menu opens without a focused button; the pad's first move sets one.
    if (tvn::gui::GuiMenu* mainMenu = menuStoryMain_.layout()) {
        mainMenu->setNodesVisible(false, orlet::OlQID("focus"));
    }
}

void SubFrameStory::hideMenuLayout(const char* layout)
{
    hideLayout(layout, kMenuHideSeconds);
    if (menu::MenuBase* owner = findMenuByLayout(layout)) {
        // Hiding serves the menu's close request.
        owner->closeRequest = false;
        owner->setOpen(false);
        owner->setClosing(owner->layout() != nullptr);
    }
}

void SubFrameStory::openHistory()
{
    changeView("history");
    menuHistory_.open();
    mainFrame().setInputLocked(false);
    setMenuKeyMode();
    leavePlay();
}

void SubFrameStory::openSaveView()
{
    showLayout("f_commenubg", kMenuShowSeconds);
    if (!layoutLoaded("f_savegame")) {
        loadMenu("f_savegame");
    }
    mainFrame().setInputLocked(false);
    setSaveLoadKeyMode();
    openMenuKind_ = -1;
    directMenuStep_ = 0;
    leavePlay();
}

void SubFrameStory::returnToStoryView()
{
    changeView("story");
    // A choice still waiting for its answer gets its view back on top.
    if (const auto& service = mainFrame().viewService_) {
        for (const std::int32_t id : menu::MenuApi::objectIds()) {
            const menu::MenuObject* object = menu::MenuApi::findObject(id);
            if (object->kind() == menu::MenuObject::kSelect && object->isShown() && object->result() < 0) {
                service->pushView(object->viewName());
                break;
            }
        }
    }
    if (keyMode() > 1) {
        setInGameKeyMode();
    }
    if (StoryPlayController* play = StoryPlayController::instance()) {
        play->dateTitle().setHold(false);
        play->resume();
    }
}

} // namespace mirel::app::frame::story

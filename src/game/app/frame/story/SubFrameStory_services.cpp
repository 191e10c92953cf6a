// The main frame's services as the story frame's update uses them.
#include <cassert>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "dravel/fw/view/Service.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/vfx/VfxManager.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace mirel::app::frame::story::storyframe {
namespace {

// Null while the main frame has no GUI manager, so the callers check the result before using it.
tvn::gui::GuiTransitionManager* transitions()
{
    tvn::gui::GuiManager* gui = mainFrame().guiManager_;
    return gui != nullptr ? gui->getTransitionManager() : nullptr;
}

// The flow tracker's state while it waits on a choice.
constexpr std::int32_t kFlowSelectState = 1;

} // namespace

// Callers get a reference and do no check of their own, so the main frame must exist before any of
// these services is used.
MainFrame& mainFrame()
{
    // The story runs only under the game main frame.
    assert(MainFrame::instance != nullptr);
    return *MainFrame::instance;
}

void changeView(const char* view)
{
    if (const auto& service = mainFrame().viewService_) {
        service->changeView(view);
    }
}

// Hands the opening to the transition manager, whose progress guiBusy reports; without a manager
// nothing happens.
void showLayout(const char* layout, float seconds)
{
    if (tvn::gui::GuiTransitionManager* manager = transitions()) {
        manager->addOpen(orlet::OlQID(layout), 0, seconds);
    }
}

void hideLayout(const char* layout, float seconds)
{
    if (tvn::gui::GuiTransitionManager* manager = transitions()) {
        manager->addClose(orlet::OlQID(layout), 0, seconds);
    }
}

bool layoutLoaded(const char* layout)
{
    const tvn::gui::GuiManager* gui = mainFrame().guiManager_;
    return gui != nullptr && gui->findMenu(orlet::OlQID(layout)) != nullptr;
}

// Without a transition manager nothing counts as busy, so a wait on this cannot stall.
bool guiBusy()
{
    const tvn::gui::GuiTransitionManager* manager = transitions();
    return manager != nullptr && manager->isBusy();
}

void addSystemMessage(const char* name, float seconds)
{
    if (const auto& messages = mainFrame().sysMessageManager_) {
        messages->addMessage(name, false, seconds);
    }
}

void playUiSound(std::int32_t index)
{
    tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance();
    // The sign is tested before the cast to an unsigned type, and an index outside the table plays
    // nothing.
    if (sounds == nullptr || index < 0 || static_cast<std::size_t>(index) >= MainFrame::kUiSounds.size()) {
        return;
    }
    // The UI and system effects' category.
    constexpr tvn::sound::SoundCategory kUiCategory = 1;
    if (const auto sound = sounds->create({MainFrame::kUiSounds[static_cast<std::size_t>(index)]}, kUiCategory)) {
        sound->play({});
    }
}

// Does nothing while fadeLocked_ is set. The ending's hand-over sets that lock so that the story's
// last picture stays on screen for the ending scene; fadeFromBlack obeys it too.
void fadeToBlack(float seconds)
{
    vfx::VfxManager* fades = vfx::VfxManager::instance();
    if (fades != nullptr && !mainFrame().fadeLocked_) {
        fades->fadeToBlack(seconds);
    }
}

void fadeFromBlack(float seconds)
{
    vfx::VfxManager* fades = vfx::VfxManager::instance();
    if (fades != nullptr && !mainFrame().fadeLocked_) {
        fades->fadeFromBlack(seconds);
    }
}

// A missing effects manager counts as finished, so the ending's hand-over, which waits on this,
// still moves on.
bool fadeFinished()
{
    const vfx::VfxManager* fades = vfx::VfxManager::instance();
    return fades == nullptr || fades->isFadeFinished();
}

// Like the other key mode setters below, this does nothing when there is no key map.
void setInGameKeyMode()
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setInGameMode();
    }
}

void setMenuKeyMode()
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setMenuMode();
    }
}

void setSaveLoadKeyMode()
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setSaveLoadMode();
    }
}

void setFlowchartKeyMode()
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setFlowchartMode();
    }
}

void setTimelineKeyMode()
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setTimelineMenuMode();
    }
}

// Without a key map the answer is the in-game mode, so enterControlPanel still asks for the
// timeline keys, which then has no effect either.
std::int32_t keyMode()
{
    const input::GameKeyMap* keys = input::GameKeyMap::instance();
    return keys != nullptr ? keys->inputMode() : input::GameKeyMap::kInGame;
}

void setInGameLock()
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->inGameLock = 1;
    }
}

// updateJumpInProgress uses this to tell that a choice holds the timeline, in which case it
// carries out the pending jump itself.
bool flowTrackerInSelect()
{
    const krkrz::KAGFlowTracker* tracker = krkrz::Kag::flowTracker();
    return tracker != nullptr && tracker->state() == kFlowSelectState;
}

// A request may still be there after its jump is done, so the finished flag decides and not the
// pointer alone. No request at all means nothing is pending. Both the day jump and
// updateJumpInProgress wait for this to turn false.
bool jumpPending()
{
    const auto request = krkrz::Kag::jumpRequest();
    return request != nullptr && (request->flags & krkrz::JumpRequest::kFinished) == 0;
}

} // namespace mirel::app::frame::story::storyframe

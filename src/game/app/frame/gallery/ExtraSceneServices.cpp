/*
 * Passes the requests of the gallery and memory scenes on to services found through the main frame
 * or a singleton. Each call looks its service up anew, so no service pointer is kept between
 * calls. The only state held here is the replacement answer for the movie check. A replay request
 * merely leaves values in the main frame and the game statics; the scene that made it must still
 * end itself with the right exit code.
 */
#include "game/app/frame/gallery/ExtraSceneServices.h"

#include <cstddef>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "dravel/fw/view/Service.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/media/MediaManager.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/vfx/VfxManager.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace mirel::app::frame::gallery::extrascene {
namespace {

// Null leaves the question to the media manager. The pointer is global, so a replacement stays in
// force across scenes until null is set.
bool (*g_moviePlayingAnswer)() = nullptr;

tvn::gui::GuiTransitionManager* extraSceneTransitions()
{
    const MainFrame* frame = MainFrame::instance;
    return frame != nullptr && frame->guiManager_ != nullptr ? frame->guiManager_->getTransitionManager() : nullptr;
}

// Null stands both for a locked fade and for a missing effects manager, so the callers need one
// test. Without a main frame nothing counts as locked.
vfx::VfxManager* unlockedFade()
{
    const MainFrame* frame = MainFrame::instance;
    if (frame != nullptr && frame->fadeLocked_) {
        return nullptr;
    }
    return vfx::VfxManager::instance();
}

} // namespace

// A request made while the fade is locked is dropped, not queued for later.
void fadeToBlack(float seconds)
{
    if (vfx::VfxManager* fades = unlockedFade()) {
        fades->fadeToBlack(seconds);
    }
}

void fadeFromBlack(float seconds)
{
    if (vfx::VfxManager* fades = unlockedFade()) {
        fades->fadeFromBlack(seconds);
    }
}

// The key is built from the bare layout name, as in closeLayout and isLayoutLoaded: "gallery", not
// "gallery.xml".
void openLayout(const char* name, float seconds)
{
    if (tvn::gui::GuiTransitionManager* transitions = extraSceneTransitions()) {
        transitions->addOpen(orlet::OlQID(name), 0, seconds);
    }
}

void closeLayout(const char* name, float seconds)
{
    if (tvn::gui::GuiTransitionManager* transitions = extraSceneTransitions()) {
        transitions->addClose(orlet::OlQID(name), 0, seconds);
    }
}

// A missing GUI manager also answers false, so a state that waits for a layout keeps waiting.
bool isLayoutLoaded(const char* name)
{
    const MainFrame* frame = MainFrame::instance;
    return frame != nullptr && frame->guiManager_ != nullptr &&
           frame->guiManager_->findMenu(orlet::OlQID(name)) != nullptr;
}

void changeView(const char* name)
{
    // The service logs the change, or that the view is missing (and then
    // changes nothing).
    if (MainFrame* frame = MainFrame::instance; frame != nullptr && frame->viewService_ != nullptr) {
        frame->viewService_->changeView(name);
    }
}

void playUiSound(std::int32_t index)
{
    tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance();
    // An index outside kUiSounds, such as -1, plays nothing instead of reading past the table.
    if (sounds == nullptr || index < 0 || static_cast<std::size_t>(index) >= MainFrame::kUiSounds.size()) {
        return;
    }
    // The UI and system effects' category.
    constexpr tvn::sound::SoundCategory kUiCategory = 1;
    if (const auto sound = sounds->create({MainFrame::kUiSounds[static_cast<std::size_t>(index)]}, kUiCategory)) {
        sound->play({});
    }
}

void setGuiBehavior(tvn::gui::IGuiBehavior* behavior)
{
    // The pointer is not owned: a scene that registers itself must pass null again before it is
    // destroyed, as the gallery does in onTerminate.
    if (MainFrame* frame = MainFrame::instance; frame != nullptr && frame->sysMessageManager_ != nullptr) {
        frame->sysMessageManager_->setJointBehavior(behavior);
    }
}

media::MediaManager* mediaManager()
{
    MainFrame* frame = MainFrame::instance;
    return frame != nullptr ? frame->mediaManager() : nullptr;
}

bool isMoviePlaying()
{
    if (g_moviePlayingAnswer != nullptr) {
        return g_moviePlayingAnswer();
    }
    const media::MediaManager* player = mediaManager();
    return player != nullptr && player->isMoviePlaying();
}

void answerMoviePlaying(bool (*answer)())
{
    g_moviePlayingAnswer = answer;
}

void requestReplay(std::int32_t mode, std::int32_t subIndex)
{
    if (MainFrame* frame = MainFrame::instance) {
        frame->blankUntilReady_ = true;
    }
    // The story reads the play mode from the game statics when it starts.
    krkrz::GameStatics& statics = krkrz::GameStatics::instance();
    statics.entryMode = mode;
    // 0 is a valid sub-index, so only negative values mean "keep". requestReplay(4, 2) sets both
    // values; requestReplay(3, -1) leaves the sub-index of an earlier request.
    if (subIndex >= 0) {
        statics.subIndex = subIndex;
    }
}

void markSpecialPlay()
{
    if (auto* common = gamedata::cmn::GameDataRoot::instance()) {
        // Assigned, not ORed: the value is 1 whatever was set before. The ending scene takes any
        // non-zero value as a replay and then accepts its extra skip action.
        gamedata::flowdata::playModeFlags(*common) = 1;
    }
}

void clearMemoryRequest()
{
    if (auto* product = gamedata::zym::GameDataRoot::instance()) {
        gamedata::flowdata::memoryRequest(*product) = 0;
    }
}

} // namespace mirel::app::frame::gallery::extrascene

/*
 * Connects the KAG runtime to the story frame by forwarding its calls to the play controller, the
 * main frame and the game data. The targets are looked up anew on each call and not cached, so
 * they may come and go between calls. Without a play controller or main frame, commands do nothing
 * and queries answer idle, false or null. Title requests are only recorded in the title
 * controller, whose next update carries them out.
 */
#include "game/app/frame/story/StoryKagHost.h"

#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/story/DateTitleController.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryUiLock.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/sysmessage/SysMessageManager.h"

namespace mirel::app::frame::story {
namespace {

class StoryKagHost final : public krkrz::KagHost {
public:
    krkrz::StoryFrameState& storyState() override { return krkrz::StoryFrameState::instance(); }
    gamedata::cmn::GameDataRoot* commonData() override { return gamedata::cmn::GameDataRoot::instance(); }
    gamedata::zym::GameDataRoot* productData() override { return gamedata::zym::GameDataRoot::instance(); }

    // Looks at the current mode only: a play paused out of FAST or REWIND has the mode PAUSED and
    // answers false.
    bool isFastOrRewind() const override
    {
        const StoryPlayController* controller = StoryPlayController::instance();
        return controller != nullptr &&
               (controller->mode() == StoryPlayController::FAST || controller->mode() == StoryPlayController::REWIND);
    }
    void stopFastMode() override
    {
        if (StoryPlayController* controller = StoryPlayController::instance()) {
            controller->setFastMode(false);
        }
    }
    // True means the request was passed to an enabled, unpaused controller, not that a rewind was
    // in progress; the mode is not compared with REWIND.
    bool endRewind() override
    {
        StoryPlayController* controller = StoryPlayController::instance();
        if (controller == nullptr || !controller->enabled() || controller->mode() == StoryPlayController::PAUSED) {
            return false;
        }
        controller->setSuspended(false, StoryPlayController::REWIND);
        return true;
    }
    void disablePlayModes() override
    {
        if (StoryPlayController* controller = StoryPlayController::instance();
            controller != nullptr && controller->enabled()) {
            // The running mode is stopped while the controller is still enabled; one that is
            // already disabled is left untouched.
            controller->stopPlayMode();
            controller->setEnabled(false);
        }
    }
    void enablePlayModes() override
    {
        if (StoryPlayController* controller = StoryPlayController::instance()) {
            controller->setEnabled(true);
        }
    }

    // Only the hold phase counts as held. The start wait, both fades and the epilogue's scenario
    // wait are all reported as showing.
    TitleState titleState() const override
    {
        const DateTitleController* card = titleCard();
        if (card == nullptr || !card->isShowing()) {
            return TitleState::idle;
        }
        const bool held = card->state() == DateTitleController::kShowing && card->phase() == DateTitleController::kHold;
        return held ? TitleState::held : TitleState::showing;
    }
    // Each kind other than date becomes an interlude, and the route is passed as the title's day.
    // If a title is already up, show() logs the request and drops it.
    void showTitle(TitleKind kind, std::int32_t route, const std::string& text) override
    {
        if (DateTitleController* card = titleCard()) {
            card->show(kind == TitleKind::date ? DateTitleController::kDateTitle : DateTitleController::kInterlude,
                       route, text);
        }
    }
    // Ends the title alone; skipTitle goes through the play controller, which also clears
    // dateTitleActive in the story state.
    void requestTitleEnd() override
    {
        if (DateTitleController* card = titleCard(); card != nullptr && card->isShowing()) {
            card->requestSkip();
        }
    }
    void skipTitle() override
    {
        if (StoryPlayController* controller = StoryPlayController::instance()) {
            controller->skipDateTitle();
        }
    }

    media::MediaManager* movies() override
    {
        MainFrame* game = MainFrame::instance;
        return game != nullptr ? game->mediaManager() : nullptr;
    }
    void setInputLocked(bool locked) override
    {
        if (MainFrame* game = MainFrame::instance) {
            game->setInputLocked(locked);
        }
    }
    void requestMovieExit() override
    {
        if (MainFrame* game = MainFrame::instance) {
            game->movieExit_ = true;
        }
    }
    bool isFadeLocked() const override
    {
        const MainFrame* game = MainFrame::instance;
        return game != nullptr && game->fadeLocked_;
    }
    void endCrossfade() override
    {
        if (MainFrame* game = MainFrame::instance) {
            game->crossfading_ = false;
        }
    }
    void postSystemMessage(const std::string& key, bool unique, float seconds) override
    {
        const MainFrame* game = MainFrame::instance;
        // The main frame can exist without its message manager; the message is then dropped, not
        // queued.
        if (game != nullptr && game->sysMessageManager_ != nullptr) {
            game->sysMessageManager_->addMessage(key, unique, seconds);
        }
    }
    void requestEnding(std::int32_t ending) override
    {
        if (gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance()) {
            // There is one slot, so a second request made before the first is consumed replaces
            // its number.
            gamedata::flowdata::endingPending(*root) = 1;
            gamedata::flowdata::endingNumber(*root) = ending;
        }
    }

    // Both bits are rewritten on each call, so passing false releases that lock.
    void setSelectLocks(bool selectWaiting, bool yesNoWaiting) override
    {
        std::int32_t* lock = app::story::uiLockWord();
        // A full lock is kept as it is, because rewriting the two bits could turn it into a
        // partial one.
        if (lock == nullptr || *lock == app::story::kUiLockAll) {
            return;
        }
        // With selectWaiting true and yesNoWaiting false, the select bit is set, the yes/no bit is
        // cleared and the other bits keep their values.
        const std::int32_t bits =
            (selectWaiting ? app::story::kUiLockSelect : 0) | (yesNoWaiting ? app::story::kUiLockYesNoSelect : 0);
        *lock = (*lock & ~(app::story::kUiLockSelect | app::story::kUiLockYesNoSelect)) | bits;
    }

private:
    // The title controller is part of the play controller, so the pointer is valid only as long as
    // that lives; fetch it for each call and do not store it.
    static DateTitleController* titleCard()
    {
        StoryPlayController* controller = StoryPlayController::instance();
        return controller != nullptr ? &controller->dateTitle() : nullptr;
    }
};

} // namespace

// The host is built on the first call and lives until the program exits, so the runtime may keep
// the reference.
krkrz::KagHost& storyKagHost()
{
    static StoryKagHost host;
    return host;
}

} // namespace mirel::app::frame::story

/*
 * Hands the runtime whichever host is installed, or a built-in one that needs no game frame. That
 * fallback still reaches the shared story record and game data, while its switches, title and
 * movie calls do nothing or report an idle state.
 */
#include "game/app/krkrz/base/KagHost.h"

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace mirel::app::krkrz {

namespace {

class DetachedKagHost final : public KagHost {
public:
    StoryFrameState& storyState() override { return StoryFrameState::instance(); }
    gamedata::cmn::GameDataRoot* commonData() override { return gamedata::cmn::GameDataRoot::instance(); }
    gamedata::zym::GameDataRoot* productData() override { return gamedata::zym::GameDataRoot::instance(); }

    bool isFastOrRewind() const override { return false; }
    void stopFastMode() override {}
    bool endRewind() override { return false; }
    void disablePlayModes() override {}
    void enablePlayModes() override {}

    // Stays idle even right after `showTitle`, since that call is dropped here.
    TitleState titleState() const override { return TitleState::idle; }
    void showTitle(TitleKind, std::int32_t, const std::string&) override {}
    void requestTitleEnd() override {}
    void skipTitle() override {}

    media::MediaManager* movies() override { return nullptr; }
    void setInputLocked(bool) override {}
    void requestMovieExit() override {}
    bool isFadeLocked() const override { return false; }
    void endCrossfade() override {}
    void postSystemMessage(const std::string&, bool, float) override {}
    void requestEnding(std::int32_t) override {}

    void setSelectLocks(bool, bool) override {}
};

// Not owned: install null before the host is destroyed, or `current` would return a dangling
// reference.
KagHost* installedKagHost = nullptr;

} // namespace

KagHost& KagHost::current()
{
    static DetachedKagHost detached;
    // Chosen anew on each call, so a reference kept across an `install` still names the earlier
    // host.
    return installedKagHost != nullptr ? *installedKagHost : detached;
}

void KagHost::install(KagHost* host)
{
    installedKagHost = host;
}

} // namespace mirel::app::krkrz

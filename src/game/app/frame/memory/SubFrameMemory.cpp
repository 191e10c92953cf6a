/*
 * Runs the memory scene as three small step machines for start, update and teardown, each called
 * again and again until it answers non-zero. While the menus are up, each update turns at most one
 * pending menu request into an exit code, a menu to close and a closing state. That state holds
 * the exit code back until the menu reports that it is no longer open. The GUI manager's layout
 * events are matched by name to the four menus the scene owns, which is how those menus receive
 * and give up their layouts.
 */
#include "game/app/frame/memory/SubFrameMemory.h"

#include <array>

#include "game/app/frame/gallery/ExtraSceneServices.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::frame::memory {
namespace {

namespace extrascene = gallery::extrascene;

constexpr float kInitialFadeSeconds = 0.25f;
constexpr float kOpenSeconds = 0.5f;
// A menu closed by the scene (its own close) hides over this time.
constexpr float kCloseSeconds = 0.5f;
// Twice the menu's closing time, so the menu has gone about halfway through the fade.
constexpr float kReplayFadeSeconds = 1.0f;

// These numbers are handed on unchanged by requestReplay, so they must agree with what the
// replaying side expects.
constexpr std::int32_t kPlayModePrologue = 3;
constexpr std::int32_t kPlayModeEnding = 4;
constexpr std::int32_t kPlayModeReward = 5;
constexpr std::int32_t kPlayModeStamp = 6;
// The prologue keeps the sub-index the story had.
constexpr std::int32_t kKeepSubIndex = -1;
// The touch kind of the back input (the right button).
constexpr std::int32_t kBackKind = 8;

// Only starts the closing. The layout is still there during the transition and is released later,
// by onClosedMenu or at teardown.
void closeMenuLayout(menu::MenuBase& closing)
{
    closing.setOpen(false);
    extrascene::closeLayout(closing.layoutName().c_str(), kCloseSeconds);
}

} // namespace

SubFrameMemory::SubFrameMemory() = default;

SubFrameMemory::~SubFrameMemory() = default;

// Answers 0 while working and 1 when done. The shortest run takes three calls: the fade, the
// loading, then the default step.
std::int32_t SubFrameMemory::onInitialize()
{
    switch (initStep_) {
    case 0:
        extrascene::fadeFromBlack(kInitialFadeSeconds);
        initStep_ = 1;
        return 0;
    case 1:
        // Zero means the menu system is not ready yet; the step stays at 1 and the next call asks
        // again.
        if (menu::MenuApi::initialize() != 0) {
            // The scene registers itself before it loads anything, so that the load and open
            // events of these layouts find it as their receiver.
            extrascene::setGuiBehavior(this);
            for (const char* layout : {"memory.xml", "ending.xml", "movie.xml", "brummel.xml"}) {
                loadMenu(layout);
            }
            extrascene::openLayout("memory", kOpenSeconds);
            initStep_ = 2;
        }
        return 0;
    default:
        // Back to the first step, so that a later start runs the whole sequence again.
        initStep_ = 0;
        return 1;
    }
}

// The exit code comes at the earliest two updates after a request. For a prologue replay, update n
// sets state 2, update n+1 finds the memory menu closed and sets state 4, and update n+2 returns
// 1; the earlier ones return 0.
std::int32_t SubFrameMemory::onUpdate(float dt)
{
    elapsed_ += dt;
    switch (updateState_) {
    case kStateMenus:
        updateMenus();
        return 0;
    case kStateStampClosing:
    case kStateMemoryClosing:
    case kStateEndingClosing:
        if (!closingMenu().isOpen()) {
            updateState_ = kStateFinish;
        }
        return 0;
    default:
        // The state is reset before the code is returned, so the finish is reported once and a
        // further update would start at the menus again.
        updateState_ = kStateMenus;
        return exitCode_;
    }
}

void SubFrameMemory::updateMenus()
{
    // While a movie plays, a cancel belongs to the movie, so the memory menu must not take it as
    // its own close.
    if (!menuMovie_.isPlaying()) {
        menuExtraMemory_.closeOnCancel();
    }
    // The chain is a priority order and handles one request per update. If a close and a stamp
    // request stand together, the close wins and the scene ends with 2 instead of 1.
    if (menuExtraMemory_.closeRequest) {
        menuExtraMemory_.closeRequest = false;
        // Back to the title: no replay is set up, the screen goes black at
        // once.
        closeMenuLayout(menuExtraMemory_);
        extrascene::fadeToBlack(0.0f);
        exitCode_ = kBackExitCode;
        updateState_ = kStateMemoryClosing;
    } else if (menuExtraMemory_.prologueRequested()) {
        startReplay(kPlayModePrologue, kKeepSubIndex, menuExtraMemory_, kStateMemoryClosing);
    } else if (menuBrummelStamp_.rewardRequest() >= 0) {
        // Of the four replay kinds, only the reward stops the menu music here, before its replay
        // is set up.
        menu::MenuSoundPlayer::instance().stopMenuBgm(true);
        startReplay(kPlayModeReward, menuBrummelStamp_.rewardRequest(), menuBrummelStamp_, kStateStampClosing);
    } else if (menuBrummelStamp_.stampRequest() >= 0) {
        startReplay(kPlayModeStamp, menuBrummelStamp_.stampRequest(), menuBrummelStamp_, kStateStampClosing);
    } else if (menuEndingList_.endingRequest() >= 0) {
        // The ending index is passed on as the sub-index. Since 0 is a valid choice, a negative
        // value is what stands for no request.
        startReplay(kPlayModeEnding, menuEndingList_.endingRequest(), menuEndingList_, kStateEndingClosing);
    } else if (menuMovie_.isPlaying() && !extrascene::isMoviePlaying()) {
        // The movie ran to its end.
        menuMovie_.close();
    }
}

// Meaningful only in the three closing states: the default branch answers with the ending list for
// any other state too.
const menu::MenuBase& SubFrameMemory::closingMenu() const
{
    switch (updateState_) {
    case kStateStampClosing:
        return menuBrummelStamp_;
    case kStateMemoryClosing:
        return menuExtraMemory_;
    default:
        return menuEndingList_;
    }
}

// `closing` must be the menu that closingMenu returns for `state`; otherwise onUpdate would wait
// for a menu that nobody asked to close. The old memory request is cleared before the new replay
// is set up.
void SubFrameMemory::startReplay(std::int32_t mode, std::int32_t subIndex, menu::MenuBase& closing, std::int32_t state)
{
    extrascene::clearMemoryRequest();
    extrascene::fadeToBlack(kReplayFadeSeconds);
    extrascene::requestReplay(mode, subIndex);
    closeMenuLayout(closing);
    exitCode_ = kReplayExitCode;
    updateState_ = state;
}

std::int32_t SubFrameMemory::onTerminate()
{
    switch (termStep_) {
    case 0:
        termStep_ = 1;
        return 0;
    case 1:
        // Zero means that menus are still closing, so the step repeats until closeAll is through.
        if (menu::MenuApi::closeAll() == 0) {
            return 0;
        }
        for (menu::MenuBase* owned :
             std::array<menu::MenuBase*, 4>{&menuExtraMemory_, &menuMovie_, &menuBrummelStamp_, &menuEndingList_}) {
            // The order matters: the menus let go of their layouts first, then the scene stops
            // receiving events, and only then are the layouts unloaded, so that no menu still
            // holds one at that point.
            owned->releaseLayout();
        }
        extrascene::setGuiBehavior(nullptr);
        unloadMenus();
        termStep_ = 2;
        return 0;
    default:
        termStep_ = 0;
        return 1;
    }
}

bool SubFrameMemory::onTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t count, std::int32_t kind)
{
    // Both sides must agree that a movie plays. If it has just run out and updateMenus has not
    // closed the movie menu yet, the release goes to the memory menu instead of counting as a
    // cancel.
    if (!extrascene::isMoviePlaying() || !menuMovie_.isPlaying()) {
        return menuExtraMemory_.isOpen() && count > 0 && menuExtraMemory_.onInputEnd(count, kind);
    }
    extrascene::playUiSound(extrascene::kCancelSound);
    menuMovie_.close();
    return true;
}

// Null stands for a layout that is none of the four; the events below then skip the menu part but
// still do the shared work, such as the sound registration.
menu::MenuBase* SubFrameMemory::findMenu(const char* name)
{
    for (menu::MenuBase* candidate :
         std::array<menu::MenuBase*, 4>{&menuMovie_, &menuEndingList_, &menuBrummelStamp_, &menuExtraMemory_}) {
        if (candidate->layoutName() == name) {
            return candidate;
        }
    }
    return nullptr;
}

void SubFrameMemory::onLoadedMenu(tvn::gui::GuiMenu* layout)
{
    if (layout == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onLoadedMenu : %s", layout->getName().c_str());
    if (menu::MenuBase* owner = findMenu(layout->getName().c_str())) {
        owner->storeLayout(layout);
        owner->onLoaded();
    }
    menu::MenuApi::setMenuPriority(layout);
}

void SubFrameMemory::onOpenMenu(tvn::gui::GuiMenu* layout, std::int32_t)
{
    if (layout == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onOpenMenu : %s", layout->getName().c_str());
    if (menu::MenuBase* owner = findMenu(layout->getName().c_str())) {
        owner->attachLayout(layout);
        owner->setOpen(true);
    }
    menu::MenuSoundPlayer::instance().registerWith(layout);
}

void SubFrameMemory::onClosedMenu(tvn::gui::GuiMenu* layout, std::int32_t)
{
    if (layout == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onClosedMenu : %s", layout->getName().c_str());
    if (menu::MenuBase* owner = findMenu(layout->getName().c_str())) {
        // onTerm runs while the menu still has its layout, so the release has to follow it.
        owner->onTerm();
        owner->releaseLayout();
    }
    menu::MenuSoundPlayer::instance().unregisterFrom(layout);
}

} // namespace mirel::app::frame::memory

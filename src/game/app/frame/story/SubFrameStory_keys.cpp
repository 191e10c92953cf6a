// The story's keys, pad and drag holds turned into play action bits, and
// what those bits do: page steps, auto play at three speeds, the fast and
// rewind holds, page skip, the hidden window, quick save and quick load.
// A hold starts with bit 8 (fast) or 16 (rewind) and always ends with
// 0x4000 or 0x8000 (or with the hidden window).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <memory>

#include "dravel/fw/input/Input.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/story/StoryUiLock.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

// Play action bits.
constexpr std::uint32_t kPageForward = 0x2;
constexpr std::uint32_t kPageBack = 0x4;
constexpr std::uint32_t kFastStart = 0x8;
constexpr std::uint32_t kRewindStart = 0x10;
constexpr std::uint32_t kAutoStop = 0x20;
constexpr std::uint32_t kAutoSpeed0 = 0x40;
constexpr std::uint32_t kAutoSpeed1 = 0x80;
constexpr std::uint32_t kAutoSpeed2 = 0x100;
constexpr std::uint32_t kAutoToggle = 0x200;
constexpr std::uint32_t kQuickSave = 0x400;
constexpr std::uint32_t kQuickLoad = 0x800;
constexpr std::uint32_t kHideWindow = 0x1000;
constexpr std::uint32_t kFastEnd = 0x4000;
constexpr std::uint32_t kRewindEnd = 0x8000;
constexpr std::uint32_t kDecide = 0x10000;

// Key actions of the engine input the story reads.
constexpr int kActionAutoHeld = 6;
constexpr int kActionAutoStop = 8;
constexpr int kActionAutoToggle = 9;
constexpr int kActionBack = 10;
constexpr int kActionForward = 11;
constexpr int kActionQuickLoad = 14;
constexpr int kActionQuickSave = 15;
constexpr int kActionHideWindow = 33;
// The two face-button actions; the one bound to Return decides.
constexpr std::array<int, 2> kFaceActions = {5, 6};
constexpr int kReturnKey = 3;
// The keyboard's speed shortcuts (the digits 0-3) and their alternative keys
// (the keypad's), 36 numbers higher.
constexpr int kSpeedKeyFirst = 22;
constexpr int kAlternativeKeyOffset = 36;
constexpr std::array<std::uint32_t, 4> kSpeedKeyBits = {kAutoStop, kAutoSpeed0, kAutoSpeed1, kAutoSpeed2};

// Bits of the UI lock word: a yes/no select, any select.
constexpr std::int32_t kLockYesNo = 8;
constexpr std::int32_t kLockSelect = 16;
// A drag held out sideways further than this keeps its hold.
constexpr std::int32_t kContinuingDrag = 10;

// dispatchActions' results.
constexpr std::int32_t kStay = 0;
constexpr std::int32_t kToQuickLoad = 1;
constexpr std::int32_t kToWindowHidden = 2;
constexpr std::int32_t kToPageSkip = 3;

// The engine input's view of one bound action; nothing while the input is
// locked or blocked or the action is not in the table.
class Actions {
public:
    Actions() : input_(dravel::fw::input::Input::getInstance()) {}

    bool listed(int n) const
    {
        return input_ != nullptr && !input_->isInputLocked() && !input_->isBlocked() &&
               static_cast<std::size_t>(n) < input_->actionTable().size() && action(n).value != 0;
    }
    bool pressed(int n) const { return listed(n) && input_->isTrigger(action(n), false) != 0; }
    bool released(int n) const { return listed(n) && input_->isRelease(action(n), false) != 0; }
    // Held past the action's long-press time.
    bool held(int n) const { return listed(n) && action(n).longPressFired != 0; }
    bool keyPressed(int code) const { return input_ != nullptr && input_->isCodeTrigger(code); }
    // The decide button or one of its keys (Return, Z, Space) went down.
    bool decidePressed() const
    {
        return std::any_of(kFaceActions.begin(), kFaceActions.end(), [this](int n) {
            if (!pressed(n)) {
                return false;
            }
            const auto& codes = action(n).codes;
            return std::find(codes.begin(), codes.end(), kReturnKey) != codes.end();
        });
    }

private:
    const dravel::fw::input::KeyAction& action(int n) const
    {
        return input_->actionTable()[static_cast<std::size_t>(n)];
    }
    const dravel::fw::input::Input* input_;
};

std::int32_t lockBits()
{
    const std::int32_t* lock = app::story::uiLockWord();
    return lock != nullptr ? *lock : 0;
}

// A select the system menus show and nobody has answered.
bool selectObjectShown()
{
    const std::vector<std::int32_t> ids = menu::MenuApi::objectIds();
    return std::any_of(ids.begin(), ids.end(), [](std::int32_t id) {
        const menu::MenuObject* object = menu::MenuApi::findObject(id);
        return object->selectDescription() != nullptr && object->isShown() && !object->closeRequested();
    });
}

bool autoTextSkip()
{
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr && root->config.autotextskip;
}

void stopKeyVoicesAndEffects()
{
    krkrz::KagSound::stopAllVoices();
    krkrz::KagSound::stopAllSe();
}

std::int64_t squared(std::int64_t dx, std::int64_t dy)
{
    return dx * dx + dy * dy;
}

// A date title showing is held, and the input it blocked is released.
void holdShowingDateTitle(StoryPlayController* play)
{
    if (play != nullptr && play->dateTitle().isShowing()) {
        play->holdDateTitle();
        app::story::rootvalues::inputBlock() = 0;
    }
}

void skipShowingDateTitle(StoryPlayController* play)
{
    if (play != nullptr && play->dateTitle().isShowing()) {
        play->skipDateTitle();
    }
}

} // namespace

std::uint32_t SubFrameStory::readKeyActions()
{
    const Actions actions;
    const std::int32_t lock = lockBits();
    const bool modal = menu::MenuApi::isModalOpen();
    const bool selectShown = modal || (lock & kLockSelect) != 0;
    const bool yesNoShown = modal || (lock & kLockYesNo) != 0;
    const bool anyHold = keyFastHold_ || keyRewindHold_ || dragFastHold_ || dragRewindHold_;
    std::uint32_t bits = 0;

    bool tapped = false;
    if (!anyHold && !selectShown) {
        if (actions.released(kActionBack)) {
            bits |= kPageBack;
            tapped = true;
        }
        if (actions.released(kActionForward)) {
            bits |= kPageForward;
            tapped = true;
        }
    }
    const bool dragHold = dragFastHold_ || dragRewindHold_;
    const bool holdAllowed = !dragHold && !selectShown && !selectObjectShown();
    // Bits 8 and 16 start a hold once; the hold then lasts until its end bit.
    if (holdAllowed && !keyFastHold_ && !keyRewindHold_ && actions.held(kActionBack)) {
        keyRewindHold_ = true;
        bits |= kRewindStart;
    }
    if (holdAllowed && !keyRewindHold_ && !keyFastHold_ && actions.held(kActionForward)) {
        keyFastHold_ = true;
        bits |= kFastStart;
    }
    bits |= readDragHolds(tapped, selectShown);
    bits |= endKeyHolds(selectShown);

    if (wheelDelta_ > 0 && !yesNoShown) {
        mainFrame().postRequest(kRequestBacklog);
    } else if (wheelDelta_ < 0 && !selectShown) {
        mainFrame().postRequest(kRequestAdvance);
    }

    const input::GameKeyMap* keys = input::GameKeyMap::instance();
    const std::uint8_t padStyle = keys != nullptr ? keys->padLayoutStyle() : input::GameKeyMap::kPadBoth;
    if (!selectShown) {
        if (padStyle == input::GameKeyMap::kPadBoth) {
            if (actions.pressed(kActionAutoToggle)) {
                bits |= kAutoToggle;
            }
            if (actions.pressed(kActionAutoStop)) {
                bits |= kAutoStop;
            }
        } else if (padStyle == input::GameKeyMap::kPadSingle && actions.held(kActionAutoHeld)) {
            bits |= kAutoToggle;
        }
        for (std::size_t index = 0; index < kSpeedKeyBits.size(); ++index) {
            const int code = kSpeedKeyFirst + static_cast<int>(index);
            if (actions.keyPressed(code) || actions.keyPressed(code + kAlternativeKeyOffset)) {
                bits |= kSpeedKeyBits[index];
            }
        }
    }
    if (!selectShown && actions.decidePressed()) {
        bits |= kDecide;
    }
    if (!yesNoShown) {
        if (actions.pressed(kActionHideWindow)) {
            bits |= kHideWindow;
        }
        if (actions.pressed(kActionQuickSave)) {
            bits |= kQuickSave;
        }
        if (actions.pressed(kActionQuickLoad)) {
            bits |= kQuickLoad;
        }
    }
    return bits;
}

std::uint32_t SubFrameStory::readDragHolds(bool tapped, bool selectShown)
{
    const ContentRect& content = mainFrame().contentRect();
    const float scale = static_cast<float>(content.height) / 1080.0f;
    const std::int32_t centre = content.x + content.width / 2;
    const std::int32_t centreRange = static_cast<std::int32_t>(static_cast<float>(dragCenterRange_) * scale);
    const bool eligible = gesture_.touchActive() && gesture_.lastX >= 0 &&
                          std::abs(gesture_.startX - centre) <= centreRange && !keyFastHold_ && !keyRewindHold_ &&
                          !tapped && !selectShown && !selectObjectShown();
    // Without an eligible drag (the finger lifted, a select shown) every
    // test below fails, so a drag hold ends.
    bool fast = false;
    bool rewind = false;
    bool continuing = false;
    if (eligible) {
        const std::int64_t dx = static_cast<std::int64_t>(gesture_.lastX) - gesture_.startX;
        const bool longEnough = squared(dx, gesture_.lastY - gesture_.startY) >=
                                static_cast<std::int64_t>(dragFastLength_) * dragFastLength_;
        fast = gesture_.movedRight && longEnough;
        rewind = gesture_.movedLeft && longEnough;
        // The finger still out sideways keeps the hold it has.
        continuing = std::abs(dx) > kContinuingDrag && longEnough;
    }
    if (!dragFastHold_ && !dragRewindHold_) {
        if (fast) {
            dragFastHold_ = true;
            return kFastStart;
        }
        if (rewind) {
            dragRewindHold_ = true;
            return kRewindStart;
        }
        return 0;
    }
    if (dragRewindHold_ && ((!rewind && !continuing) || fast)) {
        dragRewindHold_ = false;
        return kRewindEnd;
    }
    if (dragFastHold_ && ((!fast && !continuing) || rewind)) {
        dragFastHold_ = false;
        return kFastEnd;
    }
    return 0;
}

std::uint32_t SubFrameStory::endKeyHolds(bool selectShown)
{
    if (selectShown) {
        return 0;
    }
    const Actions actions;
    std::uint32_t bits = 0;
    if (keyFastHold_ && !actions.held(kActionForward)) {
        keyFastHold_ = false;
        bits |= kFastEnd;
    }
    if (keyRewindHold_ && !actions.held(kActionBack)) {
        keyRewindHold_ = false;
        bits |= kRewindEnd;
    }
    return bits;
}

std::int32_t SubFrameStory::dispatchActions(std::uint32_t bits)
{
    StoryPlayController* play = StoryPlayController::instance();
    // Decide presses the button a wait on buttons shows, as a click does.
    if (const auto scenario = krkrz::Kag::runningScenario(); (bits & kDecide) != 0 && scenario != nullptr) {
        scenario->decideWaitingButton();
    }
    if ((bits & kFastEnd) != 0) {
        if (play != nullptr) {
            play->setFastMode(false);
        }
        return kStay;
    }
    if ((bits & kRewindEnd) != 0) {
        endRewindHold();
    }
    if ((bits & kPageBack) != 0) {
        krkrz::Kag::requestPrevPage();
        app::story::rootvalues::skipping() = 1;
        holdShowingDateTitle(play);
    } else if ((bits & kPageForward) != 0) {
        return pageForward();
    } else if ((bits & kAutoToggle) != 0) {
        toggleAutoPlay();
    } else if ((bits & kAutoStop) != 0) {
        if (play != nullptr && play->mode() == StoryPlayController::AUTO) {
            play->setMode(StoryPlayController::NORMAL);
            play->stopAutoPlay();
        }
    } else if ((bits & kRewindStart) != 0) {
        if (play != nullptr && play->enabled() && play->mode() != StoryPlayController::PAUSED &&
            play->mode() != StoryPlayController::REWIND) {
            play->setSuspended(true, StoryPlayController::REWIND);
            stopKeyVoicesAndEffects();
            krkrz::Kag::setReverseMode(true);
        }
        app::story::rootvalues::skipping() = 1;
        skipShowingDateTitle(play);
    } else if ((bits & kFastStart) != 0) {
        startFastHold();
    } else if ((bits & (kAutoSpeed0 | kAutoSpeed1 | kAutoSpeed2)) != 0) {
        startAutoAt((bits & kAutoSpeed0) != 0 ? 0 : (bits & kAutoSpeed1) != 0 ? 1 : 2);
    } else if ((bits & kHideWindow) != 0) {
        return hideWindowByKey();
    } else if ((bits & kQuickSave) != 0) {
        quickSave();
    } else if ((bits & kQuickLoad) != 0) {
        return quickLoad() ? kToQuickLoad : kStay;
    }
    return kStay;
}

void SubFrameStory::startFastHold()
{
    // Unread text plays fast only with "autotextskip" on. Not through
    // setFastMode, which keeps unread text from fast play with it on: that
    // is the reader's wish to skip unread text.
    StoryPlayController* play = StoryPlayController::instance();
    const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
    if (play == nullptr || !play->enabled() || play->mode() == StoryPlayController::PAUSED || scenario == nullptr) {
        return;
    }
    if (!krkrz::Kag::isCurrentLineRead() && !autoTextSkip()) {
        return;
    }
    if (play->mode() != StoryPlayController::NORMAL && play->mode() != StoryPlayController::AUTO) {
        return;
    }
    stopKeyVoicesAndEffects();
    play->setSuspended(true, StoryPlayController::FAST);
    scenario->setSkipMode(true);
}

void SubFrameStory::endRewindHold()
{
    StoryPlayController* play = StoryPlayController::instance();
    if (play == nullptr || !play->enabled() || play->mode() == StoryPlayController::PAUSED) {
        return;
    }
    // Back to the mode the rewind interrupted, auto play restarted at its
    // speed.
    play->setSuspended(false, StoryPlayController::REWIND);
    stopKeyVoicesAndEffects();
    krkrz::Kag::setReverseMode(false);
}

std::int32_t SubFrameStory::pageForward()
{
    StoryPlayController* play = StoryPlayController::instance();
    app::story::rootvalues::skipping() = 1;
    if (krkrz::Kag::isCurrentLineRead()) {
        krkrz::Kag::requestNextPage();
        holdShowingDateTitle(play);
        return kStay;
    }
    if (autoTextSkip()) {
        return kStay;
    }
    // Unread text is not jumped over: the page plays out at speed instead.
    krkrz::Kag::setSkipRequest(1);
    stopKeyVoicesAndEffects();
    skipShowingDateTitle(play);
    return kToPageSkip;
}

void SubFrameStory::toggleAutoPlay()
{
    StoryPlayController* play = StoryPlayController::instance();
    if (play == nullptr) {
        return;
    }
    if (play->mode() == StoryPlayController::NORMAL) {
        play->setResumeMode(StoryPlayController::NORMAL);
        play->setMode(StoryPlayController::AUTO);
        play->startAutoPlay(0);
    } else if (play->mode() == StoryPlayController::AUTO) {
        if (play->speedIndex() >= 2) {
            play->setMode(StoryPlayController::NORMAL);
            play->stopAutoPlay();
        } else {
            play->startAutoPlay(play->speedIndex() + 1);
        }
    }
}

void SubFrameStory::startAutoAt(std::int32_t index)
{
    StoryPlayController* play = StoryPlayController::instance();
    if (play == nullptr) {
        return;
    }
    if (play->mode() == StoryPlayController::AUTO && play->speedIndex() == index) {
        play->setMode(StoryPlayController::NORMAL);
        play->stopAutoPlay();
        return;
    }
    if (!play->enabled()) {
        return;
    }
    if (play->mode() == StoryPlayController::NORMAL) {
        play->setResumeMode(StoryPlayController::NORMAL);
        play->setMode(StoryPlayController::AUTO);
        play->startAutoPlay(index);
    } else if (play->mode() == StoryPlayController::AUTO) {
        play->startAutoPlay(index);
    }
}

std::int32_t SubFrameStory::hideWindowByKey()
{
    StoryPlayController* play = StoryPlayController::instance();
    const bool autoRunning = play != nullptr && play->mode() == StoryPlayController::AUTO;
    if (autoRunning) {
        play->setMode(StoryPlayController::NORMAL);
        play->stopAutoPlay();
    }
    // The holds end the way hideWindow ends them.
    if (play != nullptr) {
        if (keyFastHold_ || dragFastHold_) {
            play->setSuspended(false, StoryPlayController::FAST);
        }
        if (keyRewindHold_ || dragRewindHold_) {
            play->setSuspended(false, StoryPlayController::REWIND);
        }
    }
    keyFastHold_ = false;
    dragFastHold_ = false;
    keyRewindHold_ = false;
    dragRewindHold_ = false;
    const bool dateTitleShowing = play != nullptr && play->dateTitle().isShowing();
    if (autoRunning || dateTitleShowing) {
        return kStay;
    }
    hideWindow();
    return kToWindowHidden;
}

} // namespace mirel::app::frame::story

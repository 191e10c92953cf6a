// The movie page's two machines, run each frame by the host: the full movie
// (open the "media" view, wait for the preview to let go, play, skip after
// the first second, fade out, close) and the preview inside the focused
// button (after the wait, looping while the focus stays). The media manager
// plays one movie at a time, so each machine waits for the other.
#include <algorithm>
#include <array>
#include <string>

#include "dravel/fw/input/Input.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi_local.h"
#include "game/app/menu/MenuGalleryMovie.h"
#include "game/app/menu/MenuMovieMedia.h"
#include "game/app/util/GameLog.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"

namespace mirel::app::menu {
namespace {

enum FullStep : std::int32_t {
    kIdle = 0,
    kWaitPreview = 1,
    kOpenMovie = 2,
    kFirstSecond = 3,
    kSkippable = 4,
    kWaitOut = 5,
    kWaitFade = 6,
};
enum PreviewStep : std::int32_t {
    kPreviewWait = 0,
    kPreviewOpen = 1,
    kPreviewStarting = 2,
    kPreviewPlaying = 3,
    kPreviewStop = 4,
};

// Held mouse and keyboard codes besides the key range; triggered pad codes.
constexpr std::array<int, 6> kHeldCodes = {3, 10, 15, 16, 17, 18};
constexpr int kFirstKeyCode = 22;
constexpr int kLastKeyCode = 95;
constexpr int kFirstSkippedKey = 73;
constexpr int kLastSkippedKey = 86;
constexpr int kSkippedKey = 94;
constexpr int kFirstTriggerCode = 100;
constexpr int kLastTriggerCode = 102;
constexpr int kFirstPadCode = 120;
constexpr int kLastPadCode = 139;

std::string movieFile(std::int32_t movie, const char* suffix)
{
    return view::layoutnodes::numbered("op%02d", movie + 1) + suffix;
}

void lockViewNavigation(bool locked)
{
    if (dravel::fw::view::Service* service = windows::viewService()) {
        service->system().setInputLocked(locked);
    }
}

} // namespace

void MenuGalleryMovie::update(float dt)
{
    MenuGalleryPage::update(dt);
    advanceInputTimer(dt);
    const bool released = std::exchange(anykeyreleased_, false);
    if (step_ == kSkippable && skipRequested(released)) {
        movietoplay_ = -1;
        MenuSoundPlayer::instance().playSe(uisound::kCancel);
    }
    stepFullMovie(dt);
    stepPreview(dt);
}

bool MenuGalleryMovie::skipRequested(bool anyKeyReleased) const
{
    if (anyKeyReleased) {
        return true;
    }
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr) {
        return false;
    }
    if (input->isKeyboardOrMouseActive()) {
        for (int code = kFirstKeyCode; code <= kLastKeyCode; ++code) {
            const bool skipped = (code >= kFirstSkippedKey && code <= kLastSkippedKey) || code == kSkippedKey;
            if (!skipped && input->isCodeOn(code)) {
                return true;
            }
        }
        for (int code : kHeldCodes) {
            if (input->isCodeOn(code)) {
                return true;
            }
        }
        for (int code = kFirstTriggerCode; code <= kLastTriggerCode; ++code) {
            if (input->isCodeTrigger(code)) {
                return true;
            }
        }
    }
    if (input->isPadOrAxisActive()) {
        for (int code = kFirstPadCode; code <= kLastPadCode; ++code) {
            if (input->isCodeTrigger(code)) {
                return true;
            }
        }
    }
    return false;
}

void MenuGalleryMovie::stepFullMovie(float dt)
{
    MenuMovieMedia& media = MenuMovieMedia::current();
    switch (step_) {
    case kIdle:
        if (movietoplay_ < 0) {
            return;
        }
        playMovieWidget("in_start", true);
        if (dravel::fw::view::Service* service = windows::viewService()) {
            service->pushView("media");
        }
        setLayoutInput(false);
        lockViewNavigation(true);
        step_ = kWaitPreview;
        return;
    case kWaitPreview:
        if (thumbstep_ == kPreviewWait) {
            step_ = kOpenMovie;
        }
        return;
    case kOpenMovie:
        if (movietoplay_ >= 0) {
            const std::string file = movieFile(movietoplay_, ".ogv");
            MIREL_LOG_INFO("gallery movie open %s", file.c_str());
            media.open(file, true, nullptr);
            media.play();
        }
        steptime_ = 0.0f;
        step_ = kFirstSecond;
        return;
    case kFirstSecond:
        if (media.isPlaying()) {
            steptime_ += dt;
            if (steptime_ > kSkipAfterSeconds) {
                step_ = kSkippable;
            }
            return;
        }
        // A movie that never started (or ended within its first second)
        // closes like one that ran out.
        step_ = kSkippable;
        [[fallthrough]];
    case kSkippable:
        if (movietoplay_ >= 0 && media.isPlaying()) {
            return;
        }
        stopPlayback(kFadeOutSeconds);
        // An overlay without its closing animation sends no end to wait for:
        // the page would keep the reader's input for ever.
        outstarted_ = !playMovieWidget("out_start", false);
        step_ = kWaitOut;
        return;
    case kWaitOut:
        if (outstarted_) {
            outstarted_ = false;
            step_ = kWaitFade;
        }
        return;
    case kWaitFade:
        if (media.isFading()) {
            return;
        }
        setLayoutInput(true);
        lockViewNavigation(false);
        if (dravel::fw::view::Service* service = windows::viewService()) {
            service->popView();
        }
        step_ = kIdle;
        return;
    default:
        step_ = kIdle;
        return;
    }
}

void MenuGalleryMovie::stepPreview(float dt)
{
    MenuMovieMedia& media = MenuMovieMedia::current();
    switch (thumbstep_) {
    case kPreviewWait:
        if (step_ != kIdle) {
            thumbtime_ = 0.0f;
            return;
        }
        if (focusedmovie_ >= 0 && imgmovie_ != nullptr) {
            thumbtime_ += dt;
        }
        if (thumbtime_ > thumbwait_) {
            texture_.destroy();
            thumbstep_ = kPreviewOpen;
        }
        return;
    case kPreviewOpen:
        if (step_ != kIdle || focusedmovie_ < 0) {
            thumbstep_ = kPreviewWait;
            return;
        }
        previewstarttime_ = 0.0f;
        media.open(movieFile(focusedmovie_, "thumb.ogv"), false, &texture_);
        media.play();
        texture_.setIndex(focusedmovie_);
        texture_.setImageNode(imgmovie_);
        thumbstep_ = kPreviewStarting;
        return;
    case kPreviewStarting:
        if (media.isPlaying()) {
            thumbstep_ = kPreviewPlaying;
            return;
        }
        // A preview that never plays (its file missing or undecodable) lets
        // go of the player for a full movie, another focus, or after a while;
        // the page would wait on it for ever.
        previewstarttime_ += dt;
        if (previewstarttime_ > kPreviewStartLimit) {
            MIREL_LOG_WARN("movie preview %d did not start in %.0f s", static_cast<int>(texture_.index()),
                           static_cast<double>(kPreviewStartLimit));
            // The next try waits its full time again.
            thumbtime_ = 0.0f;
            thumbstep_ = kPreviewStop;
        } else if (step_ != kIdle || focusedmovie_ != texture_.index()) {
            thumbstep_ = kPreviewStop;
        }
        return;
    case kPreviewPlaying:
        if (step_ == kIdle && focusedmovie_ == texture_.index() && media.isPlaying()) {
            return;
        }
        thumbstep_ = kPreviewStop;
        return;
    default:
        media.stopAndClose();
        texture_.destroy();
        thumbstep_ = kPreviewWait;
        return;
    }
}

} // namespace mirel::app::menu

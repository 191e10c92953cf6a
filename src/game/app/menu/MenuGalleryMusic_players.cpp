// The music page's two players, stepped each frame: the track (start, wait
// for the sound, follow its position, seek, end, repeat) and the sound
// effect (start, follow, end). A sound that never becomes active keeps its
// machine waiting until the next selection or the page's end.
#include <algorithm>
#include <utility>

#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryMusic.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/services/GameFrameServices.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiButtonComponent.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

// The music view's requests: the pad took (6) and left (7) the seek bar,
// took (8) and left (9) a volume bar.
constexpr std::uint8_t kSeekTaken = 6;
constexpr std::uint8_t kSeekLeft = 7;
constexpr std::uint8_t kVolumeTaken = 8;
constexpr std::uint8_t kVolumeLeft = 9;

// Steps held in `bgmstep_`. A track runs from idle through loading and starting to playing; a seek
// leaves playing and comes back through starting. Ending and ended wind the track down, then lead
// to idle directly or by way of repeat, which stepMusic handles in its default branch.
enum MusicStep : std::int32_t {
    kMusicIdle = 0,
    kMusicLoading = 1,
    kMusicStarting = 2,
    kMusicPlaying = 3,
    kMusicSeeking = 4,
    kMusicEnding = 5,
    kMusicEnded = 6,
    kMusicRepeat = 7,
};
// Shared steps have the same numbers as in MusicStep; 4 is left out because an effect cannot be
// sought.
enum SeStep : std::int32_t {
    kSeIdle = 0,
    kSeLoading = 1,
    kSeStarting = 2,
    kSePlaying = 3,
    kSeEnding = 5,
    kSeEnded = 6,
};

bool takeRequest(std::uint8_t id)
{
    services::GameFrameServices* game = services::GameFrameServices::installed();
    return game != nullptr && game->cancelRequest(id);
}

void setEnabled(GuiNode* node, bool enabled)
{
    if (tvn::gui::IGuiButtonComponent* button = node != nullptr ? node->asButtonFace() : nullptr) {
        button->setEnabled(enabled);
    }
}

// A missing node or time line counts as finished, so a step waiting on an animation is not blocked
// by a button that has none.
bool animating(GuiNode* node)
{
    const tvn::gui::NodeTimeLine* timeline = node != nullptr ? node->getTimeLine() : nullptr;
    return timeline != nullptr && timeline->isPlaying();
}

} // namespace

// "Left" is handled after "taken", so if both requests are there in one frame the back button ends
// up enabled.
void MenuGalleryMusic::update(float dt)
{
    MenuGalleryPage::update(dt);
    advanceInputTimer(dt);
    if (takeRequest(kVolumeTaken)) {
        setEnabled(backnode_, false);
    }
    if (takeRequest(kVolumeLeft)) {
        setEnabled(backnode_, true);
    }
    stepMusic();
    stepSe();
}

bool MenuGalleryMusic::playBgm(float start)
{
    // An index outside the list is reset to -1, which the step machine reads as nothing to play.
    if (bgmplay_ < 0 || bgmplay_ >= static_cast<std::int32_t>(bgmentries_.size())) {
        bgmplay_ = -1;
        return false;
    }
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    if (trackPlays()) {
        sound.stopMusic();
    }
    sound.playMusic(bgmentries_[static_cast<std::size_t>(bgmplay_)].row.finename + "g.fcd", start);
    bgmposition_ = start;
    return true;
}

bool MenuGalleryMusic::trackPlays() const
{
    // Our sound objects report a suspended sound as not playing; a paused
    // track still counts as playing here, so that it does not end.
    const auto& track = MenuSoundPlayer::instance().galleryTrack();
    // The pause flags help only while the sound is active; a paused track whose sound has gone
    // inactive counts as ended.
    return track != nullptr && (track->isPlaying() || ((paused_ || suspended_) && track->isActive()));
}

void MenuGalleryMusic::releaseSeek(float value)
{
    if (bgmplay_ < 0) {
        seeking_ = true;
        bgmposition_ = 0.0f;
        return;
    }
    seeking_ = false;
    // A release inside the last `kSeekEndMargin` starts no sound; the row is dropped from play
    // instead.
    if (value >= bgmtotal_ - kSeekEndMargin) {
        bgmplay_ = -1;
        return;
    }
    if (!paused_) {
        playBgm(value);
        return;
    }
    // A seek made while paused replaces the sound with one held at the new position. `suspended_`
    // then keeps the starting and playing steps from waiting for it to sound or taking its silence
    // for the end.
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    if (trackPlays()) {
        sound.stopMusic();
    }
    sound.playMusicPaused(bgmentries_[static_cast<std::size_t>(bgmplay_)].row.finename + ".fcd", value);
    bgmposition_ = value;
    suspended_ = true;
}

// One frame of a playing track: a seek is handed over first, then the end or a new choice is
// detected, and only then are the bar and time text moved. The starting step calls it directly, so
// the display follows in the same frame.
void MenuGalleryMusic::runMusicPlaying()
{
    if (seeking_) {
        bgmstep_ = kMusicSeeking;
        return;
    }
    // Cancels a leftover release request, which the seeking step would otherwise act on as soon as
    // the next seek begins.
    takeRequest(kSeekLeft);
    if (takeRequest(kSeekTaken)) {
        setEnabled(backnode_, false);
    }
    // A natural end sets -1, whereas a new choice keeps its row; kMusicEnded uses that difference
    // to decide whether to repeat.
    if (!suspended_ && !trackPlays()) {
        bgmplay_ = -1;
    }
    if (bgmplay_ < 0 || restart_) {
        bgmstep_ = kMusicEnding;
        setLayoutInput(false);
        return;
    }
    if (!suspended_ && !paused_) {
        bgmposition_ = std::min(MenuSoundPlayer::instance().getMusicTime(), bgmtotal_);
    }
    // Raised while the slider is moved by code, because onSliderChanged would otherwise treat the
    // change as a seek and stop the music.
    const bool seeking = std::exchange(seeking_, true);
    setSliderValue(bgmseek_, bgmposition_);
    seeking_ = seeking;
    MenuApi::setText(bgmnode_, "text_time", musicgallery::formatTime(bgmposition_));
}

// Advances the track's machine. A step that has to wait returns with `bgmstep_` unchanged and is
// tried again next frame.
void MenuGalleryMusic::stepMusic()
{
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    const auto& track = sound.galleryTrack();
    switch (bgmstep_) {
    case kMusicIdle: {
        if (bgmselect_ < 0 || bgmplay_ < 0) {
            return;
        }
        if (trackPlays()) {
            sound.stopMusic();
        }
        // A pending seek starts the track at the stored position; otherwise it starts from the
        // beginning.
        const float start = seeking_ ? bgmposition_ : 0.0f;
        seeking_ = false;
        updateBgmView(bgmplay_);
        playBgm(start);
        paused_ = restart_ = false;
        setLayoutInput(false);
        bgmstep_ = kMusicLoading;
        return;
    }
    case kMusicLoading:
        if (restart_) {
            bgmstep_ = kMusicEnding;
            return;
        }
        if (track == nullptr || !track->isActive()) {
            return;
        }
        MenuApi::setText(bgmnode_, "text_time", musicgallery::formatTime(bgmposition_));
        // A length of zero keeps the step waiting, so the slider range and `bgmtotal_` are only
        // ever set from a positive length.
        if (const float total = track->totalTime(); total > 0.0f) {
            bgmtotal_ = total;
            const bool seeking = std::exchange(seeking_, true);
            if (bgmseek_ != nullptr) {
                bgmseek_->setRange(0.0f, total);
                bgmseek_->setValue(0.0f);
            }
            seeking_ = seeking;
            bgmstep_ = kMusicStarting;
        }
        return;
    case kMusicStarting:
        // A suspended sound is not expected to play, so these checks would hold it here or end it.
        if (!suspended_) {
            if (track == nullptr || (!track->isPlaying() && !track->isActive())) {
                // A vanished sound ends the track unless the seek bar is held, since pressing it
                // stopped the music on purpose.
                if (!seekheld_) {
                    bgmplay_ = -1;
                    bgmstep_ = kMusicEnding;
                }
                return;
            }
            if (!trackPlays()) {
                return;
            }
        }
        if (animating(playbutton_)) {
            return;
        }
        if (!suspended_ && playbutton_ != nullptr) {
            playbutton_->playAnimation(orlet::OlQID("off_pause"));
        }
        seekheld_ = false;
        setLayoutInput(true);
        bgmstep_ = kMusicPlaying;
        runMusicPlaying();
        return;
    case kMusicPlaying:
        runMusicPlaying();
        return;
    case kMusicSeeking:
        // The release has already started the new sound. Loading is skipped because the track and
        // its length are unchanged.
        if (!seeking_) {
            bgmstep_ = kMusicStarting;
        } else if (bgmplay_ < 0) {
            bgmstep_ = kMusicEnding;
            setLayoutInput(false);
        } else if (takeRequest(kSeekLeft)) {
            // The request carries no position, so the release point is read from the slider's
            // gauge.
            const tvn::gui::IGuiGaugeComponent* gauge = bgmseek_ != nullptr ? bgmseek_->getGauge() : nullptr;
            releaseSeek(gauge != nullptr ? gauge->getValue() : 0.0f);
            setEnabled(backnode_, true);
        }
        return;
    case kMusicEnding:
        sound.stopMusic();
        updateBgmView(bgmselect_);
        paused_ = false;
        bgmstep_ = kMusicEnded;
        return;
    case kMusicEnded:
        if (animating(playbutton_)) {
            return;
        }
        if (playbutton_ != nullptr) {
            playbutton_->playAnimation(orlet::OlQID("off_play"));
        }
        // Only a track that ran out or was dropped has a negative index here. After a new choice
        // `bgmplay_` holds that row, so idle starts it and repeat does not override it.
        if ((repeatone_ || repeatall_) && bgmplay_ < 0) {
            bgmstep_ = kMusicRepeat;
        } else {
            bgmstep_ = kMusicIdle;
            setLayoutInput(true);
        }
        return;
    default:
        // Repeat-one replays the selected row. Repeat-all then moves on, from the last row to the
        // first; if decideNeighbour finds no other row, this assignment still replays the current
        // one.
        bgmplay_ = bgmselect_;
        if (repeatall_) {
            decideNeighbour(1);
        }
        bgmstep_ = kMusicIdle;
        return;
    }
}

// The effect's machine, built like stepMusic but without seek, pause or repeat.
void MenuGalleryMusic::stepSe()
{
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    const auto& sample = sound.gallerySample();
    switch (sestep_) {
    case kSeIdle:
        if (seselect_ < 0 || seplay_ < 0) {
            return;
        }
        if (sample != nullptr && sample->isPlaying()) {
            sound.stopGallerySe();
        }
        updateSeView(seplay_);
        if (seplay_ >= static_cast<std::int32_t>(seentries_.size())) {
            seplay_ = -1;
        } else {
            sound.playGallerySe(seentries_[static_cast<std::size_t>(seplay_)].row.finename + ".fcd");
        }
        sestop_ = false;
        sestep_ = kSeLoading;
        return;
    case kSeLoading:
        // Another effect was chosen while this one was loading, so it is ended without waiting for
        // it to become active.
        if (sestop_) {
            sestep_ = kSeEnding;
            return;
        }
        if (sample == nullptr || !sample->isActive()) {
            return;
        }
        MenuApi::setText(senode_, "text_time", musicgallery::formatTime(0.0f));
        if (const float total = sample->totalTime(); total > 0.0f) {
            setotal_ = total;
            if (seseek_ != nullptr) {
                seseek_->setRange(0.0f, total);
                seseek_->setValue(0.0f);
            }
            sestep_ = kSeStarting;
        }
        return;
    case kSeStarting:
        // A short effect may have ended before it was seen playing.
        if ((sample != nullptr && sample->isActive() && !sample->isPlaying()) || animating(seplaybutton_)) {
            return;
        }
        if (seplaybutton_ != nullptr) {
            seplaybutton_->playAnimation(orlet::OlQID("off_stop"));
        }
        sestep_ = kSePlaying;
        // Falls through so that an effect which is already over is noticed in this same frame.
        [[fallthrough]];
    case kSePlaying: {
        const bool playing = sample != nullptr && sample->isPlaying();
        if (!playing) {
            seplay_ = -1;
        }
        if (seplay_ < 0 || sestop_) {
            sestep_ = kSeEnding;
            return;
        }
        // `sample` is non-null here: without a playing sample `seplay_` was set to -1 and the step
        // has returned.
        const float time = sample->playingTime();
        setSliderValue(seseek_, time);
        MenuApi::setText(senode_, "text_time", musicgallery::formatTime(time));
        return;
    }
    case kSeEnding:
        sound.stopGallerySe();
        // Shows the selected row again. After a natural end `seplay_` is -1 and idle waits; after
        // a new choice it holds the next effect to start.
        updateSeView(seselect_);
        sestep_ = kSeEnded;
        return;
    default:
        if (animating(seplaybutton_)) {
            return;
        }
        if (seplaybutton_ != nullptr) {
            seplaybutton_->playAnimation(orlet::OlQID("off_play"));
        }
        sestep_ = kSeIdle;
        return;
    }
}

} // namespace mirel::app::menu

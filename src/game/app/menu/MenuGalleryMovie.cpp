/*
 * Runs the gallery's movie page, where a decision outside a preview only picks the movie to
 * preview and a decision during one picks it for full playback. Focus changes and button signals
 * are turned into a movie index, checked by isMovieOpen, and kept in focusedmovie_ or
 * movietoplay_, with -1 for none. Closing is accepted only while step_ is 0 and no movie is
 * chosen. onSetup and onTerm both bring this state back to idle, and onTerm also ends playback and
 * releases the texture.
 */
#include "game/app/menu/MenuGalleryMovie.h"

#include <array>

#include "game/app/debug/DebugKeys.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/media/MediaManager.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuMovieMedia.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiImageNode.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

// The position here is the movie index used throughout, and also its bit in movieopen.
constexpr std::array<const char*, MenuGalleryMovie::kMovieCount> kMovieSignals = {"sel_movie1", "sel_movie2",
                                                                                  "sel_movie3"};

// Button names count from 1, so movie 0 is "btn_movie1".
std::string buttonName(std::int32_t movie)
{
    return view::layoutnodes::numbered("btn_movie%d", movie + 1);
}

GuiNode* asNode(tvn::gui::IGuiElement* element)
{
    return dynamic_cast<GuiNode*>(element);
}

// The result points at the button's own parameter, so it is used at once and not kept. Null means
// the node is missing or is no button.
const orlet::OlQID* buttonSignal(GuiNode* node)
{
    tvn::gui::IGuiButtonComponent* button = node != nullptr ? node->asButtonFace() : nullptr;
    return button != nullptr ? &button->getActionParam() : nullptr;
}

} // namespace

MenuGalleryMovie::~MenuGalleryMovie()
{
    // A chosen movie is stopped before the texture is destroyed below.
    if (movietoplay_ >= 0) {
        stopPlayback(kFadeOutSeconds);
    }
    setBehaviors(false);
    texture_.destroy();
}

// Each movie has one bit: a movieopen of 5 opens movies 0 and 2 but not 1. The range check comes
// first, so the shift stays valid and the debug switch cannot open an index that does not exist.
bool MenuGalleryMovie::isMovieOpen(std::int32_t movie)
{
    if (movie < 0 || movie >= kMovieCount) {
        return false;
    }
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    if (common != nullptr && (common->system.movieopen & (1 << movie)) != 0) {
        return true;
    }
    return debug::debugOpenGalleryMovie();
}

// Gives -1 for a signal that belongs to no movie, such as "to_back".
std::int32_t MenuGalleryMovie::movieOfSignal(const orlet::OlQID& signal)
{
    for (std::int32_t movie = 0; movie < kMovieCount; ++movie) {
        if (signal == orlet::OlQID(kMovieSignals[static_cast<std::size_t>(movie)])) {
            return movie;
        }
    }
    return -1;
}

tvn::gui::IGuiImageNode* MenuGalleryMovie::movieImageOf(GuiNode* button) const
{
    return MenuApi::findImageNode(button, "img_movie");
}

void MenuGalleryMovie::setBehaviors(bool on)
{
    if (on == behaviorsOn_ || layout() == nullptr) {
        return;
    }
    view::layoutnodes::setButtonAndAnimationBehavior(layout(), this, this, on);
    behaviorsOn_ = on;
}

void MenuGalleryMovie::setLayoutInput(bool enabled)
{
    if (layout() != nullptr) {
        layout()->setInputEnabled(enabled);
    }
}

void MenuGalleryMovie::onLoaded()
{
    hideFocus();
}

void MenuGalleryMovie::onSetup()
{
    const MenuSoundPlayer::ScopedSeMute mute;
    hideFocus();
    setBehaviors(true);
    GuiNode* root = findChild("menu_root");
    GuiNode* firstButton = nullptr;
    for (std::int32_t movie = 0; movie < kMovieCount; ++movie) {
        GuiNode* button = root != nullptr ? MenuApi::findNode(root, buttonName(movie).c_str()) : nullptr;
        // A closed movie keeps the thumbnail that the layout gave it.
        if (button != nullptr && isMovieOpen(movie)) {
            // Movie 0 gives "30_move_01a".
            const std::string picture = view::layoutnodes::numbered("30_move_%02da", movie + 1);
            MenuApi::setImage(button, "img_thumb", picture.c_str());
        }
        if (movie == 0) {
            firstButton = button;
            // The first button's picture is the starting target, matching the first focus below.
            imgmovie_ = movieImageOf(button);
        }
    }
    setNodesVisible("menu_movie", false);
    // onFocusChanged clears this on its next call and returns before it touches focusedmovie_.
    // That is why focusedmovie_ is set by hand further down.
    mutefocussound_ = true;
    if (view_.attach("movie", [this](tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next) {
            onFocusChanged(previous, next);
        })) {
        view_.focus(firstButton);
    }
    movietoplay_ = -1;
    steptime_ = 0.0f;
    outstarted_ = false;
    setLayoutInput(true);
    step_ = 0;
    closeRequest = false;
    onInputBegin();
    anykeyreleased_ = false;
    thumbstep_ = 0;
    thumbtime_ = 0.0f;
    focusedmovie_ = isMovieOpen(0) ? 0 : -1;
    const auto wait = gamedata::GameDataUtil::findUiconst("gly_movie_thumb_wait_time");
    // A missing, zero or negative constant falls back to the default wait.
    thumbwait_ = wait != nullptr && wait->float_value() > 0.0f ? wait->float_value() : kDefaultThumbWait;
    MenuSoundPlayer::instance().stopMenuBgm(false);
}

void MenuGalleryMovie::onTerm()
{
    setBehaviors(false);
    if (movietoplay_ >= 0) {
        stopPlayback(kFadeOutSeconds);
    }
    MenuMovieMedia& media = MenuMovieMedia::current();
    // Checked whatever movietoplay_ was, so playback that began without a chosen movie ends here
    // too.
    if (media.isPlaying()) {
        media.stopAndClose();
    }
    view_.detach();
    step_ = 0;
    closeRequest = false;
    onInputBegin();
    anykeyreleased_ = false;
    thumbstep_ = 0;
    thumbtime_ = 0.0f;
    thumbwait_ = kDefaultThumbWait;
    focusedmovie_ = -1;
    imgmovie_ = nullptr;
    // Released only after the media has been told to stop.
    texture_.destroy();
}

void MenuGalleryMovie::onInputBegin()
{
    MenuBase::onInputBegin();
}

// Returns whether the release was used. A quick back is used up even while a movie is chosen or a
// step is running, though it then closes nothing; a slow back is left unused. Any other key of
// type kInputAny is only noted in anykeyreleased_.
bool MenuGalleryMovie::onInputEnd(std::int32_t count, std::int32_t type)
{
    if (count <= 0) {
        return false;
    }
    if (type == kInputBack) {
        if (!isQuickRelease()) {
            return false;
        }
        if (movietoplay_ < 0 && step_ == 0 && !closeRequest) {
            closeRequest = true;
            MenuSoundPlayer::instance().playSe(uisound::kCancel);
        }
        return true;
    }
    if (type == kInputAny) {
        anykeyreleased_ = true;
        return true;
    }
    return false;
}

// Holds the base class's cancel check back while a movie is chosen or a step is running, so that a
// cancel then does not close the whole page.
void MenuGalleryMovie::closeOnCancel()
{
    if (movietoplay_ < 0 && step_ == 0) {
        MenuGalleryPage::closeOnCancel();
    }
}

void MenuGalleryMovie::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t,
                                       std::int32_t)
{
    onButtonSignal(button != nullptr ? button->getNode() : nullptr, param);
}

void MenuGalleryMovie::onButtonSignal(GuiNode* button, const orlet::OlQID& signal)
{
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    if (signal == orlet::OlQID("to_back")) {
        if (step_ == 0 && movietoplay_ < 0) {
            closeRequest = true;
            sound.playSe(uisound::kCancel);
        }
        return;
    }
    const std::int32_t movie = movieOfSignal(signal);
    // Decisions are dropped once the page is closing, and while a "menu_movie" node is still
    // animating.
    if (movie < 0 || closeRequest || movieWidgetAnimating()) {
        return;
    }
    const bool open = isMovieOpen(movie);
    // A preview is under way. The decided button counts, not the previewed one: its picture
    // becomes the target and its movie, if open, is the one to play.
    if (thumbstep_ != 0) {
        imgmovie_ = movieImageOf(button);
        thumbtime_ = 0.0f;
        if (open) {
            movietoplay_ = movie;
            focusedmovie_ = movie;
            sound.playSe(uisound::kDecide);
        } else {
            // With -1 no movie is picked for preview, so a closed one does not start after the
            // wait.
            focusedmovie_ = -1;
            sound.playSe(uisound::kError);
        }
        return;
    }
    if (open) {
        // Its preview starts after the wait; only a decision during the
        // preview plays the whole movie.
        focusedmovie_ = movie;
    } else {
        sound.playSe(uisound::kError);
        focusedmovie_ = -1;
    }
}

// Moving to another movie button restarts the wait from zero and redirects the picture target. A
// closed movie leaves focusedmovie_ at -1.
void MenuGalleryMovie::onButtonFocused(GuiNode* button)
{
    const orlet::OlQID* signal = buttonSignal(button);
    const std::int32_t movie = signal != nullptr ? movieOfSignal(*signal) : -1;
    if (movie < 0) {
        return;
    }
    imgmovie_ = movieImageOf(button);
    thumbtime_ = 0.0f;
    focusedmovie_ = isMovieOpen(movie) ? movie : -1;
}

void MenuGalleryMovie::onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label)
{
    auto* named = dynamic_cast<GuiNode*>(node);
    if (named != nullptr && label == orlet::OlQID("out_start") && named->getName() == orlet::OlQID("menu_movie")) {
        outstarted_ = true;
    }
}

void MenuGalleryMovie::onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next)
{
    GuiNode* nextNode = asNode(next);
    // A muted change or a lost focus ends here and leaves focusedmovie_ as it was; the mute covers
    // one change only.
    if (mutefocussound_ || next == nullptr) {
        mutefocussound_ = false;
        return;
    }
    const orlet::OlQID* signal = buttonSignal(nextNode);
    const bool toBack = signal != nullptr && *signal == orlet::OlQID("to_back");
    // Silent when nothing was focused before, when the focus stays where it was, and when it moves
    // to the back button.
    if (previous != nullptr && previous != next && !toBack) {
        MenuSoundPlayer::instance().playSe(uisound::kFocus);
    }
    mutefocussound_ = false;
    if (signal != nullptr && movieOfSignal(*signal) >= 0) {
        onButtonFocused(nextNode);
    } else {
        // Leaving the movie buttons drops the preview candidate.
        focusedmovie_ = -1;
    }
}

// The choice is cleared at once, so the page counts as idle while the sound and picture may still
// be fading. A fade of zero or less stops without fading.
void MenuGalleryMovie::stopPlayback(float fade)
{
    movietoplay_ = -1;
    steptime_ = 0.0f;
    MenuMovieMedia& media = MenuMovieMedia::current();
    if (fade > 0.0f) {
        media.fadeOutAndClose(fade);
    } else {
        media.stopAndClose();
    }
}

bool MenuGalleryMovie::playMovieWidget(const char* label, bool show)
{
    bool played = false;
    view::layoutnodes::forEachNamed(layout(), orlet::OlQID("menu_movie"), [label, show, &played](GuiNode& widget) {
        if (show) {
            widget.show(true);
        }
        // The call stands left of the ||, so each matching node is started even after one has
        // succeeded. The result is true if at least one of them started.
        played = widget.playAnimation(orlet::OlQID(label)) || played;
    });
    return played;
}

// One running timeline is enough; a node without a timeline counts as still.
bool MenuGalleryMovie::movieWidgetAnimating() const
{
    bool playing = false;
    view::layoutnodes::forEachNamed(layout(), orlet::OlQID("menu_movie"), [&playing](GuiNode& widget) {
        if (const tvn::gui::NodeTimeLine* timeline = widget.getTimeLine()) {
            playing = playing || timeline->isPlaying();
        }
    });
    return playing;
}

// The returned function keeps a reference to the media manager, which must therefore outlive a
// fade that ends with it. The level passed in is ignored.
std::function<void(float)> MenuGalleryMovie::movieStopper(media::MediaManager& media, bool close)
{
    return [&media, close](float) {
        media.stopMovie();
        if (close) {
            media.closeMovie();
        }
    };
}

void MenuGalleryMovie::stopMovie(media::MediaManager& media, float fadeSeconds)
{
    // Without a fade the same end action runs at once, so both paths stop and close the movie
    // alike.
    if (fadeSeconds <= 0.0f) {
        movieStopper(media, true)(media.level());
        return;
    }
    // A fade already running is left alone with its own end action; a second request neither
    // restarts nor shortens it.
    if (!media.isFading()) {
        media.startFade(fadeSeconds, movieStopper(media, true));
    }
}

} // namespace mirel::app::menu

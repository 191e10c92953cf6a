// The title menu's frame: the input it reads (back, any key, Escape), the
// idle movie's fade on a key, the state machine and the idle movie itself.
#include <cstdio>

#include "dravel/fw/input/Input.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/media/MediaManager.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/MenuTitle.h"
#include "game/app/menu/MenuTitle_local.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu {
namespace {

using dravel::fw::input::Input;

// Input codes (the engine's): Enter, Escape, Space, the arrows, the right
// pointer button.
constexpr int kCodeEnter = 3;
constexpr int kCodeEscape = 9;
constexpr int kCodeSpace = 10;
constexpr int kCodeArrowsFirst = 15;
constexpr int kCodeArrowsLast = 18;
constexpr int kCodeRightButton = 102;
// Digits, letters, keypad and punctuation, but the function keys and scroll
// lock and the grave accent.
constexpr int kCodeCharactersFirst = 22;
constexpr int kCodeCharactersLast = 95;
constexpr int kCodeFunctionFirst = 73;
constexpr int kCodeFunctionLast = 86;
constexpr int kCodeGrave = 94;
constexpr std::int32_t kTitleMusic = 0;

bool heldCharacterKey(const Input& input)
{
    // Of the codes 22 to 95, 73 to 86 and 94 are skipped, which leaves 59. Held keys count, not
    // just new presses, so a key kept down is found again each frame.
    for (int code = kCodeCharactersFirst; code <= kCodeCharactersLast; ++code) {
        if ((code < kCodeFunctionFirst || code > kCodeFunctionLast) && code != kCodeGrave && input.isCodeOn(code)) {
            return true;
        }
    }
    return false;
}

bool heldNavigationKey(const Input& input)
{
    if (input.isCodeOn(kCodeEnter) || input.isCodeOn(kCodeSpace)) {
        return true;
    }
    for (int code = kCodeArrowsFirst; code <= kCodeArrowsLast; ++code) {
        if (input.isCodeOn(code)) {
            return true;
        }
    }
    return false;
}

bool newPadPress(const Input& input)
{
    for (int code = dravel::fw::input::code::kPadFirst; code <= dravel::fw::input::code::kPadLast; ++code) {
        if (input.isCodeTrigger(code)) {
            return true;
        }
    }
    return false;
}

media::MediaManager* movies()
{
    services::GameFrameServices* game = services::GameFrameServices::installed();
    return game != nullptr ? game->mediaManager() : nullptr;
}

} // namespace

// Input becomes flags first, then the movie and the state machine act on them, then the one-frame
// flags are cleared. acceptPrompt has to run before stepState, because the stepDone_ it sets is
// gone at the end of this same update. In the same way, an Escape press in a state that does not
// use it is dropped, not kept for later.
void MenuTitle::update(float dt)
{
    advanceInputTimer(dt);
    const Input* input = Input::getInstance();
    // The key map's back action: 5, or 6 while the GUI swaps decide and cancel.
    const bool backPressed =
        inputEnabled_ && input != nullptr && input->isActionTrigger(input::GameKeyMap::currentCancelAction()) != 0;
    if ((backPressed || backFlag_) && state_ == kMainMenu) {
        backRequested_ = true;
    }
    const bool anyKey = anyKeyFound(input);
    if (inputEnabled_ && input != nullptr && input->isCodeTrigger(kCodeEscape)) {
        exitRequest_ = true;
    } else if (anyKey) {
        if (inputEnabled_ && input != nullptr && input->isCodeOn(kCodeEscape)) {
            // A key that comes with Escape is no answer to the prompt, nor
            // one of the next frames'.
            escapeHold_ = kEscapeHoldFrames;
        } else if (state_ == kPrompt && escapeHold_ == 0) {
            acceptPrompt();
        }
    }
    stopMovieOnKey(anyKey);
    stepState(dt, anyKey, input != nullptr && input->isKeyboardOrMouseActive());
    anyInputFlag_ = decideFlag_ = backFlag_ = stepDone_ = false;
    backRequested_ = exitRequest_ = false;
    // Counts down in the frame that set it too. A hold of 3 is 2 after that frame, blocks the next
    // two frames and is 0 in the third, when a key can accept the prompt.
    if (escapeHold_ > 0) {
        --escapeHold_;
    }
}

// Held keyboard keys count even while input is off; the right pointer button and the pads count
// only while it is on. The flags from onInputEnd are enough by themselves, even with no input
// object.
bool MenuTitle::anyKeyFound(const Input* input) const
{
    if (input != nullptr) {
        if (input->isKeyboardOrMouseActive() && (heldCharacterKey(*input) || heldNavigationKey(*input) ||
                                                 (inputEnabled_ && input->isCodeTrigger(kCodeRightButton)))) {
            return true;
        }
        if (inputEnabled_ && input->isPadOrAxisActive() && newPadPress(*input)) {
            return true;
        }
    }
    return decideFlag_ || backFlag_ || anyInputFlag_;
}

// Does not leave kMoviePlaying itself: the fade's callback stops the player, and stepState then
// finds no movie playing and runs endIdleMovie. A key held over several frames does not restart a
// running fade.
void MenuTitle::stopMovieOnKey(bool anyKey)
{
    media::MediaManager* player = movies();
    if (state_ != kMoviePlaying || !anyKey || player == nullptr || !player->isMoviePlaying()) {
        return;
    }
    if (!player->isFading()) {
        // Captures nothing and looks the manager up again, so it depends neither on this menu nor
        // on the manager still being there when it runs.
        player->startFade(kMovieFadeSeconds, [](float) {
            if (media::MediaManager* faded = movies()) {
                faded->stopMovie();
            }
        });
    }
    setInputEnabled(false);
}

void MenuTitle::stepState(float dt, bool anyKey, bool pointerActive)
{
    switch (state_) {
    case kLogoIn:
        if (stepDone_) {
            showWith("menu_0", "in_start");
            state_ = kPromptIn;
        }
        break;
    case kPromptIn:
        if (stepDone_) {
            setInputEnabled(true);
            setViewBlocked(false);
            if (tvn::gui::GuiNode* prompt = findChild("menu_0")) {
                if (tvn::gui::GuiNode* press = view::layoutnodes::findBelow(*prompt, orlet::OlQID("btn_press"))) {
                    press->playAnimation(orlet::OlQID("off"));
                }
            }
            idleTime_ = 0.0f;
            state_ = kPrompt;
        }
        break;
    case kPrompt:
        stepPrompt(dt, anyKey, pointerActive);
        break;
    case kTitleStart:
        if (stepDone_) {
            showWith(makeMenuNodeName(pattern_.number).c_str(), "in_start");
            focusDefaultButton();
            state_ = kMenuIn;
        }
        break;
    case kMenuIn:
        if (stepDone_) {
            state_ = kMenuShown;
        }
        break;
    case kMenuShown:
        setInputEnabled(true);
        setViewBlocked(false);
        state_ = kMainMenu;
        break;
    case kMainMenu:
        // A choice already made wins over back: a resultBits of 5 leaves 4 once kDecideAnimated is
        // masked out, so back is ignored. A lone 1 does not block it.
        if (backRequested_ && (resultBits & ~kDecideAnimated) == 0) {
            setInputEnabled(false);
            setViewBlocked(true);
            MenuSoundPlayer::instance().playSe(titlemenu::kUiSoundCancel);
            hideWith(makeMenuNodeName(pattern_.number).c_str(), "out_start");
            playOnLogo("title_back");
            state_ = kMenuOut;
        }
        break;
    case kMenuOut:
        if (stepDone_) {
            showWith("menu_0", "in_start");
            state_ = kPromptIn;
        }
        break;
    case kMovieIn:
        // movieStep_ is not among the flags that update clears, so the states that wait for it
        // reset it by hand.
        if (movieStep_) {
            startIdleMovie();
            movieStep_ = false;
            state_ = kMoviePlaying;
        }
        break;
    case kMoviePlaying:
        if (media::MediaManager* player = movies(); player == nullptr || !player->isMoviePlaying()) {
            endIdleMovie();
            state_ = kMovieOut;
        }
        break;
    case kMovieOut:
        if (movieStep_) {
            movieStep_ = false;
            MenuSoundPlayer::instance().playMenuBgm(kTitleMusic);
            showWith("menu_0", "in_start");
            idleTime_ = 0.0f;
            state_ = kPromptIn;
        }
        break;
    case kExitQuestion:
        answerExitQuestion();
        break;
    default:
        break;
    }
}

// The order of the tests sets the priority: an accepted prompt, then the exit question, then the
// movie. An active frame restarts the idle time but still adds its own dt. With a wait of 10 and
// steps of 0.5, it leaves 0.5, and the movie panel opens nineteen quiet frames later.
void MenuTitle::stepPrompt(float dt, bool anyKey, bool pointerActive)
{
    if (anyKey || pointerActive) {
        idleTime_ = 0.0f;
    }
    idleTime_ += dt;
    if (stepDone_) {
        setInputEnabled(false);
        setViewBlocked(true);
        playOnLogo("title_start");
        hideWith("menu_0", "out_start");
        state_ = kTitleStart;
    } else if (exitRequest_) {
        exitDialogId_ = MenuApi::openYesNoDialog("string_exit_warn");
        MenuSoundPlayer::instance().playSe(titlemenu::kUiSoundDecide);
        state_ = kExitQuestion;
    } else if (idleTime_ >= movieWaitTime_ && !movies_.empty()) {
        movieStep_ = false;
        showWith("menu_movie", "in_start");
        state_ = kMovieIn;
    }
}

void MenuTitle::startIdleMovie()
{
    if (movies_.empty()) {
        return;
    }
    char name[24];
    // Entries count from 0 and file names from 1, so entry 2 opens "op03.ogv".
    std::snprintf(name, sizeof name, "op%02d.ogv", static_cast<int>(movies_[movieCounter_] + 1));
    MIREL_LOG_INFO("title idle movie open %s", name);
    if (media::MediaManager* player = movies()) {
        media::MovieOpenOptions options;
        options.engineSide = true;
        player->openMovie(name, options);
        player->playMovie();
    }
    // Moves on to the next unlocked movie and wraps; with two entries the counter goes 0, 1, 0.
    // Staying below the list's size keeps the index used above valid.
    movieCounter_ = (movieCounter_ + 1) % static_cast<std::int32_t>(movies_.size());
    MenuSoundPlayer::instance().stopMenuBgm(false);
}

// The prompt stays hidden and the logo comes in again while the panel plays out. kMovieOut waits
// for the panel's end, then restarts the music that startIdleMovie stopped and shows "menu_0".
void MenuTitle::endIdleMovie()
{
    movieStep_ = false;
    hideWith("menu_movie", "out_start");
    setNodesVisible("menu_0", false);
    playOnLogo("in_start");
    if (media::MediaManager* player = movies()) {
        player->closeMovie();
    }
}

// Polled each frame in kExitQuestion; a result other than 0 or 1 changes nothing, and the question
// is polled again. Either answer closes the dialog and clears its id. 0 sets exitConfirmed for the
// title sub-frame to read; 1 goes back to kPrompt, where input is still on because stepPrompt did
// not turn it off for the question.
void MenuTitle::answerExitQuestion()
{
    switch (MenuApi::getResult(exitDialogId_)) {
    case 0:
        MenuApi::requestClose(exitDialogId_);
        exitDialogId_ = 0;
        exitConfirmed = true;
        break;
    case 1:
        MenuApi::requestClose(exitDialogId_);
        exitDialogId_ = 0;
        state_ = kPrompt;
        break;
    default:
        break;
    }
}

} // namespace mirel::app::menu

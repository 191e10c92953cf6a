/*
 * Lists the opening movies, shows which are unlocked and starts the chosen one over the paused
 * menu. The list callbacks turn an item into a movie number, and deciding passes that number to
 * playMovie. The held file name doubles as the playing state: playMovie writes it and close
 * empties it. Between those two calls the layout stays paused and takes no input.
 */
#include "game/app/menu/MenuMovie.h"

#include <cstdio>
#include <string>

#include "dravel/fw/view/Service.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuApi_local.h"
#include "game/app/menu/MenuMovieMedia.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

constexpr const char* kMediaView = "media";

// Yields 0 to 2, or -1 for an item without a face or with an index outside the list, so callers
// need a single test.
std::int32_t movieOf(tvn::gui::ListItemComponentNode* item)
{
    const tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    const std::int32_t n = face != nullptr ? face->getIndex() : -1;
    return n >= 0 && n < MenuMovie::kMovieCount ? n : -1;
}

void pushMediaView()
{
    MIREL_LOG_INFO("Execute Service::pushView(\"%s\")", kMediaView);
    dravel::fw::view::Service* service = windows::viewService();
    if (service == nullptr || service->findView(kMediaView) == nullptr) {
        MIREL_LOG_INFO("遷移先のビュー %s が見つからないため遷移できません。", kMediaView);
        return;
    }
    service->pushView(kMediaView);
}

} // namespace

MenuMovie::~MenuMovie()
{
    // close pops a view on every call without checking the state itself, so it is called only
    // while a movie is playing.
    if (isPlaying()) {
        close();
    }
    setListening(false);
}

bool MenuMovie::isMovieOpen(std::int32_t movie)
{
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    // Bit n stands for movie n, counted from 0: a value of binary 101 opens movies 0 and 2. The
    // range test comes before the shift, which a negative number would make undefined.
    return movie >= 0 && movie < kMovieCount && common != nullptr && (common->system.movieopen & (1 << movie)) != 0;
}

void MenuMovie::setListening(bool on)
{
    // An unchanged state returns early, so the behaviour is not added twice. Without a layout the
    // flag keeps its value.
    if (on == listening_ || layout() == nullptr) {
        return;
    }
    view::layoutnodes::setAttachmentListBehavior(layout(), this, on);
    listening_ = on;
}

void MenuMovie::pauseLayout(bool paused)
{
    if (tvn::gui::GuiMenu* menu = layout()) {
        paused ? menu->pause() : menu->resume();
        menu->setInputEnabled(!paused);
    }
}

void MenuMovie::onSetup()
{
    // Lives until the function returns, so sound requests raised by callbacks during the list
    // set-up fall under it.
    const MenuSoundPlayer::ScopedSeMute mute;
    // Has to come before the lists are set up, so that this menu is already listening when their
    // items are prepared.
    setListening(true);
    view::layoutnodes::setupAttachmentLists(layout(), kMovieCount);
    // If set-up runs again during a movie, the layout stays paused.
    pauseLayout(isPlaying());
    showNumber(1);
    MenuSoundPlayer::instance().stopMenuBgm(false);
}

void MenuMovie::onTerm()
{
    setListening(false);
}

void MenuMovie::onListItemSetup(tvn::gui::ListItemComponentNode* item)
{
    const std::int32_t n = movieOf(item);
    if (n < 0) {
        return;
    }
    // Pictures count from 1: open movie 1 shows "30_move_02a", and a locked one shows the shared
    // "30_move_00a". A number of 0 or more also proves that the face used below exists.
    const std::string picture = isMovieOpen(n) ? view::layoutnodes::numbered("30_move_%02da", n + 1) : "30_move_00a";
    MenuApi::setImage(tvn::gui::listItemFace(item)->getNode(), "pic", picture.c_str());
}

void MenuMovie::onListItemDecided(tvn::gui::ListItemComponentNode* item)
{
    const std::int32_t n = movieOf(item);
    if (n >= 0) {
        playMovie(n);
    }
}

bool MenuMovie::playMovie(std::int32_t movie)
{
    if (isPlaying() || movie < 0 || movie >= kMovieCount) {
        return false;
    }
    MenuSoundPlayer& sound = MenuSoundPlayer::instance();
    if (!isMovieOpen(movie)) {
        sound.playSe(uisound::kError);
        return false;
    }
    // From here on isPlaying is true, so this waits until the lock test has passed. Movie 0 gives
    // "op01.ogv".
    std::snprintf(moviename_.data(), moviename_.size(), "op%02d.ogv", static_cast<int>(movie + 1));
    sound.playSe(uisound::kDecide);
    MenuMovieMedia& media = MenuMovieMedia::current();
    media.open(moviename_.data(), true, nullptr);
    media.play();
    pushMediaView();
    // Input goes off with the pause, so the list can't take a second decision under the movie.
    pauseLayout(true);
    return true;
}

void MenuMovie::onListItemSelected(tvn::gui::ListItemComponentNode* item)
{
    const std::int32_t n = movieOf(item);
    if (n < 0) {
        return;
    }
    showNumber(n + 1);
    MenuSoundPlayer::instance().playSe(uisound::kScroll);
}

void MenuMovie::showNumber(std::int32_t number)
{
    // A negative number blanks the text; 3 is shown as "03".
    const std::string text = number < 0 ? std::string() : view::layoutnodes::numbered("%02d", number);
    view::layoutnodes::forEachNamed(layout(), orlet::OlQID("move_num"), [&text](GuiNode& node) {
        if (tvn::gui::IGuiTextNode* face = node.asTextFace()) {
            face->setText(text);
        }
    });
}

void MenuMovie::close()
{
    MenuMovieMedia::current().stopAndClose();
    // Emptying the first character is enough to end the playing state, and playMovie accepts a new
    // movie again.
    moviename_[0] = '\0';
    pauseLayout(false);
    if (dravel::fw::view::Service* service = windows::viewService()) {
        service->popView();
    }
}

} // namespace mirel::app::menu

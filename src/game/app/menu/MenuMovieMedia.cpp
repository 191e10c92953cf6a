/*
 * Carries the movie menus' requests to the game frame's media manager through one shared object
 * that can be swapped. Callers reach it by current(); each request looks the manager up and is
 * dropped, or answers false, when there is none. Both ways of closing go through
 * MenuGalleryMovie::stopMovie and differ in the fade time alone. replace() hands the old object to
 * the caller, who then owns it, so a reference from current() must not be kept across a swap.
 */
#include "game/app/menu/MenuMovieMedia.h"

#include <utility>

#include "game/app/media/MediaManager.h"
#include "game/app/menu/MenuGalleryMovie.h"
#include "game/app/services/GameFrameServices.h"

namespace mirel::app::menu {
namespace {

// Each call finds the manager afresh: the game frame makes it at start-up
// and drops it at shutdown, and without one nothing plays.
class GameMovieMedia final : public MenuMovieMedia {
public:
    void open(const std::string& name, bool fullScreen, tvn::movie::IMovieClipListener* listener) override
    {
        if (media::MediaManager* player = manager()) {
            // A full-screen movie is opened without a listener even if the caller passed one.
            player->openMovie(name, media::MovieOpenOptions{fullScreen, fullScreen ? nullptr : listener});
        }
    }
    void play() override
    {
        if (media::MediaManager* player = manager()) {
            player->playMovie();
        }
    }
    bool isPlaying() const override
    {
        const media::MediaManager* player = manager();
        return player != nullptr && player->isMoviePlaying();
    }
    void stopAndClose() override
    {
        if (media::MediaManager* player = manager()) {
            MenuGalleryMovie::stopMovie(*player, 0.0f);
        }
    }
    void fadeOutAndClose(float seconds) override
    {
        if (media::MediaManager* player = manager()) {
            MenuGalleryMovie::stopMovie(*player, seconds);
        }
    }
    bool isFading() const override
    {
        const media::MediaManager* player = manager();
        return player != nullptr && player->isFading();
    }

private:
    static media::MediaManager* manager()
    {
        services::GameFrameServices* game = services::GameFrameServices::installed();
        return game != nullptr ? game->mediaManager() : nullptr;
    }
};

std::unique_ptr<MenuMovieMedia>& slot()
{
    static std::unique_ptr<MenuMovieMedia> media = std::make_unique<GameMovieMedia>();
    return media;
}

} // namespace

MenuMovieMedia& MenuMovieMedia::current()
{
    return *slot();
}

std::unique_ptr<MenuMovieMedia> MenuMovieMedia::replace(std::unique_ptr<MenuMovieMedia> media)
{
    // Taken out first, since assigning over it would destroy the object the caller is to get back.
    std::unique_ptr<MenuMovieMedia> previous = std::move(slot());
    slot() = media != nullptr ? std::move(media) : std::make_unique<GameMovieMedia>();
    return previous;
}

} // namespace mirel::app::menu

#pragma once
// The memory scene's movie menu: lists the movies and plays the chosen one
// over the screen.
//
// Stand-in: the system menus plug in here. Until they do the menu holds its
// playing flag as a plain field, and closing it stops the media manager's
// movie.
#include "game/app/menu/MenuBase.h"

namespace mirel::app::media {
class MediaManager;
}

namespace mirel::app::menu {

class MenuMovie : public MenuBase {
public:
    MenuMovie() : MenuBase("movie") {}

    // Stops and releases the playing movie (in `player`, when given) and
    // hides the menu.
    void close(media::MediaManager* player);
    using MenuBase::close;

    // A movie chosen here is playing.
    bool playing = false;
};

} // namespace mirel::app::menu

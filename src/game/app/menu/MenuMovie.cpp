#include "game/app/menu/MenuMovie.h"

#include "game/app/media/MediaManager.h"

namespace mirel::app::menu {

void MenuMovie::close(media::MediaManager* player)
{
    if (player != nullptr) {
        player->closeMovie();
    }
    playing = false;
    setOpen(false);
}

} // namespace mirel::app::menu

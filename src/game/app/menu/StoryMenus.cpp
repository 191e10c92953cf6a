/*
 * Closing the day timeline's control just stores the caller's two flags.
 */
#include "game/app/menu/StoryMenus.h"

namespace mirel::app::menu {

void MenuControl::close(bool inputOn, bool isEntered)
{
    inputEnabled = inputOn;
    entered = isEntered;
}

} // namespace mirel::app::menu

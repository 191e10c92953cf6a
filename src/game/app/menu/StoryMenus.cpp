#include "game/app/menu/StoryMenus.h"

namespace mirel::app::menu {

void MenuHistory::close(bool keepVoice)
{
    if (!keepVoice) {
        stopVoice();
    }
    closeRequest = false;
    setOpen(false);
}

void MenuControl::close(bool inputOn, bool isEntered)
{
    inputEnabled = inputOn;
    entered = isEntered;
}

} // namespace mirel::app::menu

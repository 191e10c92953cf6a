#include "game/app/menu/StoryMenus.h"

#include "game/app/fw/backlog/BacklogManager.h"

namespace mirel::app::menu {

MenuHistory::MenuHistory() : MenuBase("history")
{
    fw::backlog::BacklogManager::create();
}

MenuHistory::~MenuHistory()
{
    fw::backlog::BacklogManager::destroy();
}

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

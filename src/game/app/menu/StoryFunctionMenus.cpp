#include "game/app/menu/StoryFunctionMenus.h"

#include "game/app/menu/SaveloadManager.h"

namespace mirel::app::menu {

void MenuSaveLoadBase::update(float dt)
{
    elapsed += dt;
    if (refreshRequest) {
        refreshRequest = false;
        refreshing = true;
        SaveloadManager::initGameDataList();
    } else if (refreshing && SaveloadManager::listReady()) {
        refreshing = false;
    }
}

} // namespace mirel::app::menu

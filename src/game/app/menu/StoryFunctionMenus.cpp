/*
 * Steps a save or load menu's clock and its list refresh: a request starts the rebuild, and a
 * later update ends it once the list is ready.
 */
#include "game/app/menu/StoryFunctionMenus.h"

#include "game/app/saveload/SaveloadAccess.h"

namespace mirel::app::menu {

void MenuSaveLoadBase::update(float dt)
{
    elapsed += dt;
    if (refreshRequest) {
        refreshRequest = false;
        refreshing = true;
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->initGameDataList();
        }
    } else if (refreshing && saveload::saveloadListReady()) {
        refreshing = false;
    }
}

} // namespace mirel::app::menu

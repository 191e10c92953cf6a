#pragma once
// The list menus' preparation on their worker threads (MenuBase::startWorker):
// the library list gets a row per LIBRARY_DATA row, the music lists one per
// SE_DATA and BGM_DATA row, each through the menu's list behaviour. The
// menu does not touch its lists until finishWorker has joined the worker.
#include <cstdint>

namespace tvn::gui {
class IGuiListBehavior;
}

namespace mirel::app::menu {

class MenuBase;

namespace listworkers {

// "lst_library" under "menu_root".
void prepareLibraryList(MenuBase& menu, tvn::gui::IGuiListBehavior* behavior);
// "lst_se", then "lst_bgm", under "menu_root".
void prepareMusicLists(MenuBase& menu, tvn::gui::IGuiListBehavior* behavior);

} // namespace listworkers
} // namespace mirel::app::menu

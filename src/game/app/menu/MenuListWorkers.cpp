/*
 * Fills the library, sound-effect and music lists with as many items as their resident data tables
 * have rows. Each entry point finds its list by name, attaches the menu's behaviour, sets the list
 * flag and creates the items from the row count. A list that isn't found is skipped.
 */
#include "game/app/menu/MenuListWorkers.h"

#include <cstddef>

#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"

namespace mirel::app::menu::listworkers {
namespace {

enum class Table { Library, Se, Bgm };

std::int32_t rowsOf(Table table)
{
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    // Without resident data the count is 0, so the caller still runs its creation step, with no
    // rows.
    if (resident == nullptr) {
        return 0;
    }
    const gamedata::ResidentEpkPacks& packs = resident->packs();
    std::size_t rows = 0;
    switch (table) {
    case Table::Library:
        rows = packs.libraryData.countRows();
        break;
    case Table::Se:
        rows = packs.seData.countRows();
        break;
    case Table::Bgm:
        rows = packs.bgmData.countRows();
        break;
    }
    return static_cast<std::int32_t>(rows);
}

tvn::gui::IGuiListComponent* listOf(MenuBase& menu, const char* name, tvn::gui::IGuiListBehavior* behavior)
{
    tvn::gui::IGuiListComponent* list = MenuApi::findListNode(menu.findChild("menu_root"), name);
    // Attached before any caller creates items, so the behaviour is in place by then. A null
    // behaviour leaves the list to be filled without one.
    if (list != nullptr && behavior != nullptr) {
        list->addBehavior(behavior);
    }
    return list;
}

void fillMusicList(MenuBase& menu, const char* name, Table table, tvn::gui::IGuiListBehavior* behavior)
{
    if (tvn::gui::IGuiListComponent* list = listOf(menu, name, behavior)) {
        list->setListFlag(true);
        list->createItemsByCount(rowsOf(table));
    }
}

} // namespace

void prepareLibraryList(MenuBase& menu, tvn::gui::IGuiListBehavior* behavior)
{
    tvn::gui::IGuiListComponent* list = listOf(menu, "lst_library", behavior);
    if (list == nullptr) {
        return;
    }
    list->setListFlag(true);
    list->setPartsEnabled(true);
    list->createItemsByCount(rowsOf(Table::Library));
    // Asked only after the items exist; a list without a scrollbar or scroll view keeps its wheel
    // setting.
    if (tvn::gui::IGuiScrollviewComponent* scroll = list->getScrollview(); scroll != nullptr && list->hasScrollbar()) {
        scroll->setWheelEnabled(true);
    }
}

void prepareMusicLists(MenuBase& menu, tvn::gui::IGuiListBehavior* behavior)
{
    // The two fills are independent: a missing "lst_se" does not keep "lst_bgm" from being filled.
    fillMusicList(menu, "lst_se", Table::Se, behavior);
    fillMusicList(menu, "lst_bgm", Table::Bgm, behavior);
}

} // namespace mirel::app::menu::listworkers

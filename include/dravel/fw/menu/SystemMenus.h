#pragma once
// The engine's open system menus (dialogs, progress and slide-show menus),
// each known by its menu id.
//
// Stand-in: the engine menu API plugs in here. Until it exists a menu is only
// its id and the touched flag that the input dispatch sets.
#include <algorithm>
#include <vector>

namespace dravel::fw::menu {

struct SystemMenu {
    int id = 0;
    bool touched = false;
};

class SystemMenus {
public:
    SystemMenu& open(int id) { return menus_.emplace_back(SystemMenu{id, false}); }
    void close(int id)
    {
        std::erase_if(menus_, [id](const SystemMenu& menu) { return menu.id == id; });
    }
    // The open menu with that id; null when none is open.
    SystemMenu* find(int id)
    {
        const auto it =
            std::find_if(menus_.begin(), menus_.end(), [id](const SystemMenu& menu) { return menu.id == id; });
        return it == menus_.end() ? nullptr : &*it;
    }

private:
    std::vector<SystemMenu> menus_;
};

} // namespace dravel::fw::menu

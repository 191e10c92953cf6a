#pragma once
// What the GuiManager sources share beyond its header: the menus, layers and
// per-frame arrays, the behaviour, the folders and the on-screen log.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GuiScreenLog.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {

// The menus are not counted and stay valid only while the menu list holds
// them.
struct GuiManager::MenuArray {
    // False, with an error naming the menu, when the array is full.
    bool append(GuiMenu* menu, const char* arrayName);
    void removeAt(std::int32_t index);
    // −1 when the menu is not in the array.
    std::int32_t indexOf(const GuiMenu* menu) const;

    std::array<GuiMenu*, kMenuArrayCapacity> entries{};
    std::int32_t count = 0;
};

struct GuiManager::Local {
    // Appends a loaded menu to the menu list with one reference.
    void adoptMenu(GuiMenu* menu);
    // adoptMenu, then prepare, the loaded flag and onLoadedMenu.
    GuiMenu* adoptLoadedMenu(GuiMenu* menu, bool loadOnly);
    bool isResidentMenuName(const orlet::OlQID& name) const;
    void sortActiveMenus();

    std::unique_ptr<GuiScreenLog> screenLog_;

    std::string systemRootPath_;
    std::string layerFolderName_;

    std::vector<orlet::dw::OlRefPtr<GuiMenu>> menus_;
    MenuArray activeMenus_;
    MenuArray activeQueue_;
    MenuArray deactiveQueue_;
    MenuArray keepQueue_;
    std::vector<orlet::dw::OlRefPtr<GuiWidget>> layers_;
    std::vector<orlet::OlQID> residentMenuNames_;
    std::vector<orlet::OlQID> residentLayerNames_;

    IGuiBehavior* behavior_ = nullptr;
};

template <class Tell>
void GuiServices::tellMonitors(Tell&& tell)
{
    for (std::size_t i = 0; i < monitors_.size();) {
        if (std::shared_ptr<IGuiMonitor> monitor = monitors_[i].lock()) {
            tell(*monitor);
            ++i;
        } else {
            monitors_.erase(monitors_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

} // namespace tvn::gui

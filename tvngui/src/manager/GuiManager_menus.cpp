// GuiManager: the menu and layer lists, the monitors told about them, and the
// two resets (full, and keeping the resident menus).
#include <algorithm>

#include "GuiManager_local.h"
#include "../component/GeneralComponentManager.h"
#include "../input/GuiCollisionList.h"
#include "../texture/GuiTextureManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {
namespace {

// Keeps the lists of loaded menus and layers and tells the monitors as menus come and go. The menu
// list holds counted references while the four per-frame arrays hold bare pointers, so both resets
// empty or filter those arrays in the same call that drops menus. The full reset drops everything.
// The other one first collects the names of the resident menus and their current layers, then
// filters each list by name.
bool contains(const std::vector<orlet::OlQID>& names, const orlet::OlQID& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

void GuiManager::Local::adoptMenu(GuiMenu* menu)
{
    menus_.emplace_back(menu);
}

bool GuiManager::Local::isResidentMenuName(const orlet::OlQID& name) const
{
    return contains(residentMenuNames_, name);
}

void GuiManager::tellMonitorsUnloaded(GuiMenu* menu)
{
    tellMonitors([menu](IGuiMonitor& monitor) { monitor.onMenuUnloaded(menu); });
}

void GuiServices::notifyMonitors(const std::function<void(IGuiMonitor&)>& tell)
{
    tellMonitors(tell);
}

// Adding a monitor again keeps one entry, yet it is told of the attachment and of the loaded menus
// once more. The locked pointer keeps it alive through these calls.
void GuiManager::addMonitor(const std::weak_ptr<IGuiMonitor>& monitor)
{
    const std::shared_ptr<IGuiMonitor> live = monitor.lock();
    if (!live) {
        return;
    }
    // Gone entries are only skipped here; the next walk removes them.
    const bool held = std::any_of(monitors_.begin(), monitors_.end(),
                                  [&](const std::weak_ptr<IGuiMonitor>& entry) { return entry.lock() == live; });
    if (!held) {
        monitors_.push_back(monitor);
    }
    // A monitor attached late still learns every loaded menu.
    live->onAttached(this);
    for (std::size_t i = 0; i < local_->menus_.size(); ++i) {
        live->onMenuLoaded(local_->menus_[i].get());
    }
}

void GuiManager::unloadAllMenus()
{
    // Monitors are told while the list still holds each menu, so the pointer they receive is valid
    // during the call.
    for (std::size_t i = 0; i < local_->menus_.size(); ++i) {
        tellMonitorsUnloaded(local_->menus_[i].get());
    }
    local_->layers_.clear();
    local_->menus_.clear();
}

void GuiManager::reset()
{
    local_->residentMenuNames_.clear();
    local_->residentLayerNames_.clear();
    unloadAllMenus();
    for (MenuArray* array :
         {&local_->activeMenus_, &local_->activeQueue_, &local_->deactiveQueue_, &local_->keepQueue_}) {
        // The old pointers stay in the entries and may dangle from here on; the zero count puts
        // them out of use.
        array->count = 0;
    }
    replaceComponentFiles();
    transitionManager_->clear();
    touchManager_->clearAll();
    systemCollisions_->clearRegistered();
    userCollisions_->clearRegistered();
    textureManager_->purgeAll();
    padChipSheet_.release();
    settings_.crossFadeHold = false;
    settings_.settle = false;
}

void GuiManager::unloadNonResident()
{
    local_->residentMenuNames_.clear();
    local_->residentLayerNames_.clear();
    transitionManager_->dropNonResident();
    for (const auto& menu : local_->menus_) {
        if (menu->isResident()) {
            local_->residentMenuNames_.push_back(menu->getName());
            // Only the current layer is recorded, so a resident menu's other layer leaves the
            // layer list unless its name is recorded too.
            if (const GuiWidget* layer = menu->getCurrentWidget()) {
                local_->residentLayerNames_.push_back(layer->getName());
            }
        }
    }

    // A resident menu without a current layer is still kept: only the menus
    // decide whether anything survives.
    if (!local_->residentMenuNames_.empty()) {
        // This must run before the menu list is filtered, because it reads names through the
        // uncounted pointers.
        for (MenuArray* array :
             {&local_->activeMenus_, &local_->deactiveQueue_, &local_->keepQueue_, &local_->activeQueue_}) {
            // Walking down from the end keeps unvisited indices valid while later entries move up.
            // With A B C D and only B not resident, i = 1 copies C D to 1 and 2, the count becomes
            // 3 and A is checked next.
            for (std::int32_t i = array->count - 1; i >= 0; --i) {
                if (!local_->isResidentMenuName(array->entries[i]->getName())) {
                    std::copy(array->entries.begin() + i + 1, array->entries.begin() + array->count,
                              array->entries.begin() + i);
                    --array->count;
                }
            }
        }
        for (std::size_t i = 0; i < local_->menus_.size(); ++i) {
            if (!local_->isResidentMenuName(local_->menus_[i]->getName())) {
                tellMonitorsUnloaded(local_->menus_[i].get());
            }
        }
        std::erase_if(local_->layers_,
                      [&](const auto& layer) { return !contains(local_->residentLayerNames_, layer->getName()); });
        // The test is by name, not by the resident flag, so a menu sharing a resident menu's name
        // is kept as well, here and in the arrays.
        std::erase_if(local_->menus_, [&](const auto& menu) { return !local_->isResidentMenuName(menu->getName()); });
    } else {
        unloadAllMenus();
        for (MenuArray* array :
             {&local_->activeMenus_, &local_->activeQueue_, &local_->deactiveQueue_, &local_->keepQueue_}) {
            array->count = 0;
        }
    }

    replaceComponentFiles();
    touchManager_->clearAll();
    textureManager_->purgeNonResident();
}

} // namespace tvn::gui

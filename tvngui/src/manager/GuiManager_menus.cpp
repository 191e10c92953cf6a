// GuiManager: the menu and layer lists, the monitors told about them, and the
// two resets (full, and keeping the resident menus).
#include <algorithm>

#include "GuiManager_local.h"
#include "../component/GeneralComponentManager.h"
#include "../input/GuiCollisionList.h"
#include "tvn/gui/GuiManager.h"
#include "../texture/GuiTextureManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {
namespace {

bool contains(const std::vector<orlet::OlQID>& names, const orlet::OlQID& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

void GuiManager::adoptMenu(GuiMenu* menu)
{
    menus_.emplace_back(menu);
}

bool GuiManager::isResidentMenuName(const orlet::OlQID& name) const
{
    return contains(residentMenuNames_, name);
}

void GuiManager::tellMonitorsUnloaded(GuiMenu* menu)
{
    tellMonitors([menu](IGuiMonitor& monitor) { monitor.onMenuUnloaded(menu); });
}

void GuiManager::notifyMonitors(const std::function<void(IGuiMonitor&)>& tell)
{
    tellMonitors(tell);
}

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
    for (std::size_t i = 0; i < menus_.size(); ++i) {
        live->onMenuLoaded(menus_[i].get());
    }
}

void GuiManager::unloadAllMenus()
{
    for (std::size_t i = 0; i < menus_.size(); ++i) {
        tellMonitorsUnloaded(menus_[i].get());
    }
    layers_.clear();
    menus_.clear();
}

void GuiManager::reset()
{
    residentMenuNames_.clear();
    residentLayerNames_.clear();
    unloadAllMenus();
    for (MenuArray* array : {&activeMenus_, &activeQueue_, &deactiveQueue_, &keepQueue_}) {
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
    residentMenuNames_.clear();
    residentLayerNames_.clear();
    transitionManager_->dropNonResident();
    for (const auto& menu : menus_) {
        if (menu->isResident()) {
            residentMenuNames_.push_back(menu->getName());
            if (const GuiWidget* layer = menu->getCurrentWidget()) {
                residentLayerNames_.push_back(layer->getName());
            }
        }
    }

    // A resident menu without a current layer is still kept: only the menus
    // decide whether anything survives.
    if (!residentMenuNames_.empty()) {
        for (MenuArray* array : {&activeMenus_, &deactiveQueue_, &keepQueue_, &activeQueue_}) {
            for (std::int32_t i = array->count - 1; i >= 0; --i) {
                if (!isResidentMenuName(array->entries[i]->getName())) {
                    std::copy(array->entries.begin() + i + 1, array->entries.begin() + array->count,
                              array->entries.begin() + i);
                    --array->count;
                }
            }
        }
        for (std::size_t i = 0; i < menus_.size(); ++i) {
            if (!isResidentMenuName(menus_[i]->getName())) {
                tellMonitorsUnloaded(menus_[i].get());
            }
        }
        std::erase_if(layers_, [&](const auto& layer) { return !contains(residentLayerNames_, layer->getName()); });
        std::erase_if(menus_, [&](const auto& menu) { return !isResidentMenuName(menu->getName()); });
    } else {
        unloadAllMenus();
        for (MenuArray* array : {&activeMenus_, &activeQueue_, &deactiveQueue_, &keepQueue_}) {
            array->count = 0;
        }
    }

    replaceComponentFiles();
    touchManager_->clearAll();
    textureManager_->purgeNonResident();
}

} // namespace tvn::gui

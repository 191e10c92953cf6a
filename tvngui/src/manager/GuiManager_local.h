#pragma once
// What the GuiManager sources share beyond its header.
#include <memory>

#include "tvn/gui/GuiManager.h"
#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {

template <class Tell>
void GuiManager::tellMonitors(Tell&& tell)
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

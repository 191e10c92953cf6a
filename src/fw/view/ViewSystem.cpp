#include "dravel/fw/view/ViewSystem.h"

#include <sys/stat.h>

#include <algorithm>

namespace dravel::fw::view {
namespace {

std::unique_ptr<System> g_system;

} // namespace

Service::Service(std::string name, std::string configPath, uint32_t options)
    : name_(std::move(name)), configPath_(std::move(configPath)), options_(options)
{
}

bool Service::reloadConfig()
{
    ++reloadCount_;
    struct stat info {};
    return ::stat(configPath_.c_str(), &info) == 0;
}

void Service::onAttached(tvn::gui::IGuiManager* /*manager*/) {}

// The service tells its current view about a new menu, and detaches the view
// components that refer to a menu that goes; it has no view objects yet (the
// current view is only a name), so only the list changes.
void Service::onMenuLoaded(tvn::gui::GuiMenu* menu)
{
    if (std::find(menus_.begin(), menus_.end(), menu) == menus_.end()) {
        menus_.push_back(menu);
    }
}

void Service::onMenuUnloaded(tvn::gui::GuiMenu* menu)
{
    std::erase(menus_, menu);
}

System& System::create()
{
    if (!g_system) {
        g_system = std::make_unique<System>();
    }
    return *g_system;
}

System* System::getInstance()
{
    return g_system.get();
}

void System::destroy()
{
    g_system.reset();
}

Service& System::createService(const std::string& name, const std::string& configPath, uint32_t options)
{
    services_.push_back(std::make_shared<Service>(name, configPath, options));
    return *services_.back();
}

void System::advanceFrame()
{
    if (++frameCounter_ == 0) {
        frameCounter_ = 1;
    }
}

} // namespace dravel::fw::view

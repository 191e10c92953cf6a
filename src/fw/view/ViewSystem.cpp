#include "dravel/fw/view/ViewSystem.h"

#include <sys/stat.h>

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
    services_.push_back(std::make_unique<Service>(name, configPath, options));
    return *services_.back();
}

void System::advanceFrame()
{
    if (++frameCounter_ == 0) {
        frameCounter_ = 1;
    }
}

} // namespace dravel::fw::view

#include "dravel/fw/vfx/VfxManager.h"

namespace dravel::fw::vfx {
namespace {

// Main thread only.
VfxManager* g_instance = nullptr;

} // namespace

VfxManager& VfxManager::createInstance()
{
    if (g_instance == nullptr) {
        g_instance = new VfxManager();
    }
    return *g_instance;
}

VfxManager* VfxManager::getInstance()
{
    return g_instance;
}

void VfxManager::releaseInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void VfxManager::start(double time, const StartValue& value)
{
    startTime_ = time;
    clock_ = time;
    startValue_ = value;
}

void VfxManager::update(float step)
{
    clock_ += step;
}

} // namespace dravel::fw::vfx

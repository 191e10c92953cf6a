#include "dravel/fw/debug/R2velManager.h"

namespace dravel::fw::debug {
namespace {

// Main thread only.
R2velManager* g_instance = nullptr;

} // namespace

R2velManager& R2velManager::createInstance()
{
    if (g_instance == nullptr) {
        g_instance = new R2velManager();
    }
    return *g_instance;
}

R2velManager* R2velManager::getInstance()
{
    return g_instance;
}

void R2velManager::releaseInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

bool R2velManager::exists()
{
    return false;
}

void R2velManager::sendLog(const char* /*tag*/, const char* /*message*/)
{
    // No bridge exists yet, so there is no peer to send to: the line is
    // dropped. The real bridge queues it for its send thread here.
}

} // namespace dravel::fw::debug

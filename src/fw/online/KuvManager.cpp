#include "dravel/fw/online/KuvManager.h"

#include <atomic>

namespace dravel::fw::online {
namespace {

// Read on the save database's exec thread as well as the main thread.
std::atomic<kuv::IKuvManager*> g_kuvManager{nullptr};

} // namespace

kuv::IKuvManager* kuvManager()
{
    return g_kuvManager.load(std::memory_order_acquire);
}

void setKuvManager(kuv::IKuvManager* manager)
{
    g_kuvManager.store(manager, std::memory_order_release);
}

} // namespace dravel::fw::online

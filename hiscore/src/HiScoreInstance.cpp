#include "hiscore/IHiScore.h"

#include <atomic>

namespace hiscore {
namespace {

// Read from the achievements library's threads as well as the main thread.
std::atomic<IHiScore*> g_instance{nullptr};

} // namespace

IHiScore* instance()
{
    return g_instance.load(std::memory_order_acquire);
}

void setInstance(IHiScore* client)
{
    g_instance.store(client, std::memory_order_release);
}

} // namespace hiscore

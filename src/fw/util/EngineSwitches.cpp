/*
 * Holds independent on/off switches for the whole process, all off at start, which threads may
 * read and set without a lock. Relaxed order makes each access whole but orders nothing around it,
 * so a switch must not be used to announce that other data is ready.
 */
#include "dravel/fw/util/EngineSwitches.h"

#include <atomic>

namespace dravel::fw {
namespace {

std::atomic<bool> g_dispDebugString{false};
std::atomic<bool> g_dispDebugMode{false};
// Failed assertions throw only while this is on and g_installMode is off.
std::atomic<bool> g_debugMode{false};
std::atomic<bool> g_installMode{false};

} // namespace

bool isDispDebugString()
{
    return g_dispDebugString.load(std::memory_order_relaxed);
}
void setDispDebugString(bool on)
{
    g_dispDebugString.store(on, std::memory_order_relaxed);
}

bool isDispDebugMode()
{
    return g_dispDebugMode.load(std::memory_order_relaxed);
}
void setDispDebugMode(bool on)
{
    g_dispDebugMode.store(on, std::memory_order_relaxed);
}

bool isDebugMode()
{
    return g_debugMode.load(std::memory_order_relaxed);
}
void setDebugMode(bool on)
{
    g_debugMode.store(on, std::memory_order_relaxed);
}

bool isInstallMode()
{
    return g_installMode.load(std::memory_order_relaxed);
}
void setInstallMode(bool on)
{
    g_installMode.store(on, std::memory_order_relaxed);
}

} // namespace dravel::fw

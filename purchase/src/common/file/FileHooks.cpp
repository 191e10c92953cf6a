#include "purchase/FileHooks.h"

#include <atomic>

#include "purchase/FileLayer.h"

namespace purchase {

namespace {

// Owner-only: what the library creates holds the player's data.
std::atomic<std::uint32_t> gPermissionMode{0700};

} // namespace

FileHooks& fileHooks()
{
    static FileHooks hooks;
    return hooks;
}

std::uint32_t permissionMode()
{
    return gPermissionMode.load(std::memory_order_relaxed);
}

void setPermissionMode(std::uint32_t mode)
{
    gPermissionMode.store(mode, std::memory_order_relaxed);
}

} // namespace purchase

/*
 * Names the kind of cloud storage as a short code. A logged-in kuv manager comes first, then the
 * platform of the hiscore implementation, and "dsk" covers everything else.
 */
#include "dravel/fw/online/CloudStorage.h"

#include <atomic>

#include "dravel/fw/online/KuvManager.h"
#include "hiscore/HiScore.h"

namespace dravel::fw::online {
namespace {

std::atomic<bool> g_storeActive{false};

} // namespace

std::string cloudStorageKind()
{
    if (kuv::IKuvManager* kuv = kuvManager(); kuv != nullptr && kuv->isLoggedIn()) return "kuv";
    const hiscore::IHiScore* store = hiscore::getImpl();
    const std::string platform = store != nullptr ? store->getPlatformName() : "unknown";
    if (platform == "googleplay") return "gdv";
    if (platform == "gamecenter") return "icl";
    // Steam counts only while the store is marked active; the flag starts out false.
    if (platform == "steam" && isStoreActive()) return "stm";
    return "dsk";
}

void setStoreActive(bool active)
{
    g_storeActive.store(active, std::memory_order_release);
}

bool isStoreActive()
{
    return g_storeActive.load(std::memory_order_acquire);
}

} // namespace dravel::fw::online

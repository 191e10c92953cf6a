/*
 * Holds the two objects in file-local pointers. A second MenuWorkPool::create replaces the pool,
 * so pointers kept from instance() go stale, whereas StorySharedMap::create returns the existing
 * map with its entries.
 */
#include "game/app/menu/MenuWorkPool.h"

namespace mirel::app::menu {
namespace {

MenuWorkPool* g_pool = nullptr;
StorySharedMap* g_sharedMap = nullptr;

} // namespace

MenuWorkPool::MenuWorkPool()
{
    for (std::vector<void*>& list : lists_) {
        list.reserve(kListCapacity);
    }
}

MenuWorkPool* MenuWorkPool::create()
{
    // Built before the old pool goes, so a throwing allocation leaves g_pool intact.
    MenuWorkPool* const fresh = new MenuWorkPool();
    delete g_pool;
    g_pool = fresh;
    return g_pool;
}

MenuWorkPool* MenuWorkPool::instance()
{
    return g_pool;
}

void MenuWorkPool::destroy()
{
    delete g_pool;
    // Lets a repeated destroy delete null harmlessly.
    g_pool = nullptr;
}

StorySharedMap* StorySharedMap::create()
{
    if (g_sharedMap == nullptr) {
        g_sharedMap = new StorySharedMap();
    }
    return g_sharedMap;
}

StorySharedMap* StorySharedMap::instance()
{
    return g_sharedMap;
}

void StorySharedMap::destroy()
{
    delete g_sharedMap;
    g_sharedMap = nullptr;
}

} // namespace mirel::app::menu

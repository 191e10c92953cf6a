/*
 * Holds the one manager behind a file-local pointer: create makes it on the first call and returns
 * the same one until destroy, which resets the pointer to null.
 */
#include "game/app/debug/GameDebugMenuManager.h"

namespace mirel::app::debug {
namespace {

GameDebugMenuManager* g_manager = nullptr;

} // namespace

GameDebugMenuManager* GameDebugMenuManager::create()
{
    if (g_manager == nullptr) {
        g_manager = new GameDebugMenuManager();
    }
    return g_manager;
}

GameDebugMenuManager* GameDebugMenuManager::instance()
{
    return g_manager;
}

void GameDebugMenuManager::destroy()
{
    delete g_manager;
    g_manager = nullptr;
}

} // namespace mirel::app::debug

#include "dravel/fw/server/GameServerManager.h"

#include "dravel/fw/net/SimpleHttpManager.h"

namespace dravel::fw::server {
namespace {

IReboot* g_serverManager = nullptr;

} // namespace

void OfflineGameManager::requestReboot(std::int32_t code)
{
    if (rebootCode_ == 0) {
        rebootCode_ = code;
    }
}

GameServerManager::GameServerManager() = default;

// Out of line: the HTTP manager's destructor needs the whole class.
GameServerManager::~GameServerManager() = default;

void GameServerManager::requestReboot(std::int32_t code)
{
    if (rebootCode_ == 0) {
        rebootCode_ = code;
    }
}

IReboot* gameServerManager()
{
    return g_serverManager;
}

void setGameServerManager(IReboot* manager)
{
    g_serverManager = manager;
}

} // namespace dravel::fw::server

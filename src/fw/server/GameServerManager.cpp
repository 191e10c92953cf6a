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

GameServerManager::GameServerManager() : http_(std::make_unique<net::SimpleHttpManager>()) {}

// Requests still under way are stopped before their manager goes.
GameServerManager::~GameServerManager()
{
    http_->abortAll();
    http_->waitAll();
}

void GameServerManager::requestReboot(std::int32_t code)
{
    // The first request stops the transfers under way; the reboot then
    // waits until the manager is idle.
    if (rebootCode_ == 0 && code != 0) {
        rebootCode_ = code;
        http_->abortAll();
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

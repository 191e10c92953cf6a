#include "dravel/fw/server/GameServerManager.h"

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/net/SimpleHttpManager.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::server {
namespace {

// The values of the address that stand for the defaults.
constexpr char kDefaultProtocol[] = "org";
constexpr std::int32_t kDefaultPort = 9999;

IReboot* g_serverManager = nullptr;

} // namespace

void OfflineGameManager::requestReboot(std::int32_t code)
{
    if (rebootCode_ == 0) {
        rebootCode_ = code;
    }
}

frame::GameServerAddress GameServerManager::mainFrameAddress()
{
    frame::MainFrame* frame = frame::mainFrameInstance();
    return frame != nullptr ? frame->getGameServerInfo() : frame::GameServerAddress{};
}

GameServerManager::GameServerManager(AddressSource source)
    : source_(std::move(source)), http_(std::make_unique<net::SimpleHttpManager>())
{
    setApiHost();
}

// Requests still under way are stopped and the pending ones released before
// their manager goes.
GameServerManager::~GameServerManager()
{
    http_->abortAll();
    http_->waitAll();
}

void GameServerManager::setApiHost()
{
    const frame::GameServerAddress address = source_ ? source_() : frame::GameServerAddress{};
    info_.hosts.clear();
    if (!address.host.empty()) {
        for (const std::string& piece : StringUtil::split(address.host, "|")) {
            info_.hosts.push_back(StringUtil::trim(piece));
        }
    }
    info_.protocol = address.protocol == kDefaultProtocol ? std::string() : address.protocol;
    info_.port = address.port == kDefaultPort ? 0 : static_cast<std::uint16_t>(address.port);
    debugPrint("[GameServerInfo] setApiHost(): host=\"%s\", protocol=\"%s\", port=%d",
               joinStrings(info_.hosts, "|").c_str(), info_.protocol.c_str(), static_cast<int>(info_.port));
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

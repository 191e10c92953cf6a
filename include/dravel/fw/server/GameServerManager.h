#pragma once
// The application's server manager, which lives while the application
// sub-frame runs: the offline one in the offline application, the online one
// otherwise. Through its reboot face the game asks for the application to be
// started again with a code, which the sub-frame ends with. The online
// manager keeps the game server's API host, taken from the root frame when
// it is made.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/frame/GameServerAddress.h"

namespace dravel::fw::net {
class SimpleHttpManager;
}

namespace dravel::fw::server {

class IReboot {
public:
    virtual ~IReboot() = default;
    // Stores `code` when no reboot is pending yet and it is not 0: the first
    // non-zero code wins.
    virtual void requestReboot(std::int32_t code) = 0;
    virtual bool isRebootRequested() const = 0;
    // The stored code; 0 while none is.
    virtual std::int32_t rebootCode() const = 0;
};

class OfflineGameManager final : public IReboot {
public:
    void requestReboot(std::int32_t code) override;
    bool isRebootRequested() const override { return rebootCode_ != 0; }
    std::int32_t rebootCode() const override { return rebootCode_; }

private:
    std::int32_t rebootCode_ = 0;
};

// The game server's API host: names in the order given, the protocol (empty:
// the default) and the port (0: the default).
struct GameServerInfo {
    std::vector<std::string> hosts;
    std::string protocol;
    std::uint16_t port = 0;
};

class GameServerManager final : public IReboot {
public:
    // Where the manager reads the game server's address; the root frame's by
    // default.
    using AddressSource = std::function<frame::GameServerAddress()>;
    static frame::GameServerAddress mainFrameAddress();

    explicit GameServerManager(AddressSource source = mainFrameAddress);
    ~GameServerManager() override;
    void requestReboot(std::int32_t code) override;
    bool isRebootRequested() const override { return rebootCode_ != 0; }
    std::int32_t rebootCode() const override { return rebootCode_; }

    // Reads the address anew: hosts split at "|" and trimmed, protocol "org"
    // as the default, port 9999 as the default; logged.
    void setApiHost();
    const GameServerInfo& apiHost() const { return info_; }

    // The manager's HTTP requests, made with the manager, which the
    // application sub-frame steps every frame; a reboot request stops those
    // under way.
    net::SimpleHttpManager* httpManager() const { return http_.get(); }

private:
    AddressSource source_;
    GameServerInfo info_;
    std::unique_ptr<net::SimpleHttpManager> http_;
    std::int32_t rebootCode_ = 0;
};

// The manager of the running application; null outside the application
// sub-frame, which owns it.
IReboot* gameServerManager();
void setGameServerManager(IReboot* manager);

} // namespace dravel::fw::server

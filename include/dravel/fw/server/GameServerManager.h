#pragma once
// The application's server manager, which lives while the application
// sub-frame runs: the offline one in the offline application, the online one
// otherwise. Through its reboot face the game asks for the application to be
// started again with a code, which the sub-frame ends with.
//
// Stand-in until the game server's API client lands: the online manager holds
// no API host information yet; its HTTP manager runs what the game posts.
#include <cstdint>
#include <memory>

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

class GameServerManager final : public IReboot {
public:
    GameServerManager();
    ~GameServerManager() override;
    void requestReboot(std::int32_t code) override;
    bool isRebootRequested() const override { return rebootCode_ != 0; }
    std::int32_t rebootCode() const override { return rebootCode_; }
    // The manager's HTTP requests; a reboot request stops those under way.
    net::SimpleHttpManager* httpManager() const { return http_.get(); }

private:
    std::unique_ptr<net::SimpleHttpManager> http_;
    std::int32_t rebootCode_ = 0;
};

// The manager of the running application; null outside the application
// sub-frame, which owns it.
IReboot* gameServerManager();
void setGameServerManager(IReboot* manager);

} // namespace dravel::fw::server

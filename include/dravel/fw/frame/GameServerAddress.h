#pragma once
// The game server's address as the configuration and the patch environment
// give it (MainFrame::getGameServerInfo).
#include <cstdint>
#include <string>

namespace dravel::fw::frame {

// Port 0 when nothing names one.
struct GameServerAddress {
    std::string host;
    std::string protocol;
    std::int32_t port = 0;
};

} // namespace dravel::fw::frame

#pragma once
// The root frame's two server queries: the effective server environment name
// and the server-client library's server address. Developers can redirect
// both through "dravel.config"; the address overrides count only with
// `debug_mode` on and are read at every call, so a reload takes effect at once.
#include <string>
#include <string_view>

#include "dravel/fw/frame/GameServerAddress.h"

namespace dravel::fw::util {
class ConfigFile;
}

namespace dravel::fw::frame {

class ServerEnvironment {
public:
    static constexpr std::string_view kOverrideHostKey = "override_purchase_host";
    static constexpr std::string_view kOverridePortKey = "override_purchase_port";
    static constexpr std::string_view kOverrideGameProtocolKey = "override_game_protocol";
    static constexpr std::string_view kOverrideGameHostKey = "override_game_host";
    static constexpr std::string_view kOverrideGamePortKey = "override_game_port";

    // What the queries read of the root frame, at every call.
    class Host {
    public:
        // `server_env` ("rel", "dev", "qa", ...).
        virtual const std::string& serverEnv() const = 0;
        // `server_env_ex`; empty when not set.
        virtual const std::string& serverEnvEx() const = 0;
        virtual bool debugMode() const = 0;
        // The version checker's patch environment text; null while there is
        // no version checker or it holds no patch information.
        virtual const std::string* patchEnvironment() const = 0;
        // The address the frame holds for the library: host, colon, port.
        virtual const std::string& purchaseServerAddress() const = 0;

    protected:
        virtual ~Host() = default;
    };

    // `config` is the engine configuration (DravelConfig::getInstance() in
    // the root frame); its section "dravel" holds the override keys.
    ServerEnvironment(const Host& host, const util::ConfigFile& config);

    // `server_env_ex` when set; for "qa", "plan" and "prog" "dev" followed by
    // the name, remembered from the first such call on; else the patch
    // environment when there is one; else `server_env`. Valid while the frame
    // (or the version checker's patch information) lives.
    const std::string& getServerEnv();

    // With `debug_mode` on and both override keys non-empty: the override
    // host, ":" and the override port read as an integer (0 when it is not a
    // number). Otherwise the held address.
    std::string getPurchaseServerAddress() const;

    // The game server: with `debug_mode` on, each override key that is set
    // replaces its field; the others come from the "gm" section (ht, pr, po)
    // of `patchEnvironment` (none when null).
    GameServerAddress getGameServerInfo(const util::ConfigFile* patchEnvironment) const;

private:
    const Host& host_;
    const util::ConfigFile& config_;
    // Filled once: later changes of `server_env` do not rebuild it.
    std::string developmentEnvironment_;
};

} // namespace dravel::fw::frame

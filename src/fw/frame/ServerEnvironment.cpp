/*
 * Works out which server environment and addresses apply from three sources: the host frame, the
 * engine configuration and the patch information. Host and configuration are held by reference and
 * must outlive this object. The environment name comes from the first source that applies, while
 * the address queries let configuration overrides replace the other values only in debug mode.
 */
#include "fw/frame/ServerEnvironment.h"

#include <array>
#include <cstdlib>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/config/DravelConfig.h"

namespace dravel::fw::frame {
namespace {

// Environments that run against the development servers under their own name.
constexpr std::array<std::string_view, 3> kDevelopmentAliases = {"qa", "plan", "prog"};

bool isDevelopmentAlias(std::string_view environment)
{
    for (std::string_view alias : kDevelopmentAliases) {
        if (environment == alias) return true;
    }
    return false;
}

} // namespace

ServerEnvironment::ServerEnvironment(const Host& host, const util::ConfigFile& config) : host_(host), config_(config) {}

const std::string& ServerEnvironment::getServerEnv()
{
    if (!host_.serverEnvEx().empty()) {
        return host_.serverEnvEx();
    }
    const std::string& serverEnv = host_.serverEnv();
    if (isDevelopmentAlias(serverEnv)) {
        // The result is returned by reference, so the built name needs a member to live in; "qa"
        // is kept as "devqa".
        if (developmentEnvironment_.empty()) {
            developmentEnvironment_ = "dev" + serverEnv;
        }
        return developmentEnvironment_;
    }
    if (const std::string* patch = host_.patchEnvironment(); patch != nullptr && !patch->empty()) {
        return *patch;
    }
    return serverEnv;
}

std::string ServerEnvironment::getPurchaseServerAddress() const
{
    if (host_.debugMode()) {
        const std::string_view section = util::DravelConfig::kEngineSection;
        const std::string host = config_.getString(section, kOverrideHostKey, "");
        // findValue is null for a missing or empty value.
        if (!host.empty() && config_.findValue(section, kOverridePortKey) != nullptr) {
            // Host "shop" with port "8080" gives "shop:8080"; if either is missing, neither is
            // used.
            return host + ":" + std::to_string(config_.getInt(section, kOverridePortKey, 0));
        }
    }
    return host_.purchaseServerAddress();
}

GameServerAddress ServerEnvironment::getGameServerInfo(const util::ConfigFile* patchEnvironment) const
{
    GameServerAddress address;
    if (patchEnvironment != nullptr) {
        address.host = patchEnvironment->getString("gm", "ht", "");
        address.protocol = patchEnvironment->getString("gm", "pr", "");
        // strtol gives 0 for empty or non-numeric text and stops at the first character that does
        // not fit, so "80x" becomes 80.
        address.port =
            static_cast<std::int32_t>(std::strtol(patchEnvironment->getString("gm", "po", "").c_str(), nullptr, 10));
    }
    // The overrides come after the patch values so that they win, and each key stands alone:
    // setting only the port keeps the patch host and protocol.
    if (host_.debugMode()) {
        const std::string_view section = util::DravelConfig::kEngineSection;
        if (config_.findValue(section, kOverrideGameProtocolKey) != nullptr) {
            address.protocol = config_.getString(section, kOverrideGameProtocolKey, "");
        }
        if (config_.findValue(section, kOverrideGameHostKey) != nullptr) {
            address.host = config_.getString(section, kOverrideGameHostKey, "");
        }
        if (config_.findValue(section, kOverrideGamePortKey) != nullptr) {
            address.port = config_.getInt(section, kOverrideGamePortKey, 0);
        }
    }
    return address;
}

} // namespace dravel::fw::frame

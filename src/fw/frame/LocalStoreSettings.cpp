/*
 * Builds the local store's settings from configuration strings, the platform name deciding whether
 * there are any at all.
 */
#include "fw/frame/LocalStoreSettings.h"

#include <charconv>

#include "dravel/fw/config/DravelConfig.h"

namespace dravel::fw::frame {

std::optional<hiscore::platform::local::LocalStoreSettings> readLocalStoreSettings(const std::string& workDir)
{
    namespace DravelConfig = util::DravelConfig;
    hiscore::platform::local::LocalStoreSettings settings;
    settings.platformName = DravelConfig::getString("local_store_platform", "");
    // Tested before the rest is read: without a platform the other keys have no effect.
    if (settings.platformName.empty()) return std::nullopt;
    settings.playerId = DravelConfig::getString("local_store_player_id", "");
    settings.language = DravelConfig::getString("local_store_language", "");
    settings.folder = workDir + "/localstore";
    // Unreadable numbers keep their defaults: no application id, the store's
    // usual quota.
    const std::string appId = DravelConfig::getString("local_store_app_id", "");
    // from_chars leaves its target untouched when the text does not start with a number or the
    // number does not fit, which is what keeps the default. Trailing text is ignored, so "480x"
    // reads as 480, while a leading blank counts as unreadable.
    std::from_chars(appId.data(), appId.data() + appId.size(), settings.applicationId);
    const std::string quota = DravelConfig::getString("local_store_quota", "");
    std::from_chars(quota.data(), quota.data() + quota.size(), settings.quota);
    return settings;
}

} // namespace dravel::fw::frame

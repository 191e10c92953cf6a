#pragma once
// The local store client's settings in the engine section of the loaded
// engine configuration: "local_store_platform" (none: no local store),
// "local_store_player_id", "local_store_app_id", "local_store_language" and
// "local_store_quota"; its files go to "<workDir>/localstore".
#include <optional>
#include <string>

#include "hiscore/platform/local/LocalStoreClient.h"

namespace dravel::fw::frame {

std::optional<hiscore::platform::local::LocalStoreSettings> readLocalStoreSettings(const std::string& workDir);

} // namespace dravel::fw::frame

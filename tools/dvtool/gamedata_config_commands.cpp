#include "gamedata_config_commands.h"

#include <cstdio>
#include <string>

#include <jansson.h>

#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/cmn/GameDataConfig.h"

namespace dvtool {

// The saved text lists its keys in the JSON library's own order; it is read
// back and written again with sorted keys so that the output can be compared.
int runGamedataConfigDefaults(const Arguments& args)
{
    if (!args.empty()) {
        std::fputs("usage: dvtool gamedata config-defaults\n", stderr);
        return kExitUsage;
    }
    mirel::app::gamedata::cmn::GameDataConfig config;
    config.setDefaults();
    std::string text;
    config.saveJson(text);

    const mirel::app::gamedata::JsonValue root = mirel::app::gamedata::parseJsonObject(text);
    if (root == nullptr) return failure("the settings did not turn into a JSON object");
    const std::string sorted = mirel::app::gamedata::dumpJson(root.get(), JSON_SORT_KEYS);
    if (sorted.empty()) return failure("cannot write the settings");
    std::printf("%s\n", sorted.c_str());
    return kExitOk;
}

} // namespace dvtool

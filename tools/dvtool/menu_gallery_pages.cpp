// dvtool menu gallery library and weapon: see menu_gallery_pages.h.
#include "menu_gallery_pages.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ConfigSettings.h"
#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "NumberArgs.h"
#include "ResidentTables.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/MenuGalleryLibrary.h"
#include "game/app/menu/MenuGalleryWeapon.h"
#include "hiscore/HiScore.h"

namespace dvtool {
namespace {

using mirel::app::gamedata::ResidentEpk;

constexpr const char* kAllWeaponsAchievement = "achievement_0024";

bool parseWord(const std::string& word, std::uint64_t& value)
{
    const bool binary = word.rfind("0b", 0) == 0;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(word.c_str() + (binary ? 2 : 0), &end, binary ? 2 : 0);
    return word.size() > (binary ? 2u : 0u) && end != nullptr && *end == '\0' && errno == 0 && word[0] != '-';
}

} // namespace

int runLibraryTitles(const Command& command, const Arguments& args)
{
    if (args.size() < 2 || args[0] != "title") {
        return usageError(command);
    }
    std::string line;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::int32_t id = 0;
        if (!parseInt32(args[i], 1, INT32_MAX, id)) {
            return usageError(command);
        }
        const auto [atlas, index] = mirel::app::menu::MenuGalleryLibrary::titlePicture(id);
        line += (line.empty() ? "" : " ") + std::string(atlas) + " " + std::to_string(index);
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int runWeaponList(const Command& command, const Arguments& args)
{
    Arguments folderArgs;
    Arguments settings;
    std::uint64_t weapons = 0;
    bool haveWeapons = false;
    bool inPlay = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--set" && i + 1 < args.size()) {
            settings.push_back(args[++i]);
        } else if (args[i] == "--weapons" && i + 1 < args.size()) {
            if (!parseWord(args[++i], weapons)) {
                return usageError(command);
            }
            haveWeapons = true;
        } else if (args[i] == "--in-play") {
            inPlay = true;
        } else {
            folderArgs.push_back(args[i]);
        }
    }
    DataFolderOptions options;
    std::size_t next = 0;
    if (!haveWeapons || !readDataFolderOptions(folderArgs, options, next) || next != folderArgs.size()) {
        return usageError(command);
    }
    attachStderrSink();
    applyDataFolderOptions(options);
    std::string error;
    if (!loadConfigWithSettings(settings, error)) {
        return error.rfind("malformed", 0) == 0 ? usageError(command) : failure(error);
    }
    ResidentEpk resident;
    loadResidentTables(resident);
    {
        const GameDataRootsScope roots;
        auto* product = mirel::app::gamedata::zym::GameDataRoot::instance();
        (inPlay ? product->context.weaponlist : product->system.weaponlist) = weapons;
        hiscore::clearPendingAchievements();
        // The set-up without a layout: the progress and the table alone
        // decide what is listed.
        mirel::app::menu::MenuGalleryWeapon gallery;
        mirel::app::menu::MenuGalleryWeaponH story;
        mirel::app::menu::MenuGalleryWeapon& menu = inPlay ? story : gallery;
        menu.onSetup();
        std::printf("listed %d\n", static_cast<int>(menu.listedNumbers().size()));
        for (const std::string& queued : hiscore::pendingAchievements()) {
            if (queued == kAllWeaponsAchievement) {
                std::printf("achievement %s\n", queued.c_str());
            }
        }
        menu.onTerm();
        hiscore::clearPendingAchievements();
    }
    ResidentEpk::setInstance(nullptr);
    dravel::fw::util::DravelConfig::unload();
    dravel::fw::util::DravelConfig::setAppSectionName("");
    std::fflush(stdout);
    return kExitOk;
}

} // namespace dvtool

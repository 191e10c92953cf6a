// dvtool menu gallery: what a progress opens in the gallery.
//   top --data D [--set SECTION.KEY=VALUE]...: the gallery top's shown
//     buttons in slot order ("K btn_NAME"), over fresh progress and D's
//     configuration with the keys given;
//   stamps --owned N: the first N stamps owned, "picture P rewards R final F";
//   endings --clear WORD: the ending list's pictures of the five endings for
//     that game-clear word (0b..., 0x... or decimal);
//   library ..., weapon ...: see menu_gallery_pages.h.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Command.h"
#include "ConfigSettings.h"
#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "NumberArgs.h"
#include "dravel/fw/config/DravelConfig.h"
#include "menu_gallery_pages.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/GalleryProgress.h"

namespace dvtool {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;
namespace gallery = mirel::app::menu::gallery;

int runMenuGallery(const Arguments& args);

const Command kMenuGallery{"menu gallery",
                           "top --data D [--set SECTION.KEY=VALUE]... | stamps --owned N | endings --clear WORD | "
                           "library title ID... | weapon --data D --weapons WORD [--in-play] "
                           "[--set SECTION.KEY=VALUE]...",
                           "prints the gallery top's shown buttons in slot order, the stamp board's picture and "
                           "rewards for N stamps, the ending list's pictures for a game-clear word, the library's "
                           "title pictures of entry numbers, or what the weapon gallery lists for a progress word",
                           runMenuGallery};
const RegisterCommand kRegisterMenuGallery(kMenuGallery);

int runTop(const Arguments& args)
{
    Arguments folderArgs;
    Arguments settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--set" && i + 1 < args.size()) {
            settings.push_back(args[++i]);
        } else {
            folderArgs.push_back(args[i]);
        }
    }
    DataFolderOptions options;
    std::size_t next = 0;
    if (!readDataFolderOptions(folderArgs, options, next) || next != folderArgs.size()) {
        return usageError(kMenuGallery);
    }
    applyDataFolderOptions(options);
    std::string error;
    if (!loadConfigWithSettings(settings, error)) {
        return error.rfind("malformed", 0) == 0 ? usageError(kMenuGallery) : failure(error);
    }
    const GameDataRootsScope roots;
    std::int32_t slot = 0;
    for (std::size_t i = 0; i < gallery::kGalleryButtons.size(); ++i) {
        if (gallery::isGalleryButtonUnlocked(i, gallery::systemProgress())) {
            std::printf("%d %s\n", static_cast<int>(slot++), gallery::kGalleryButtons[i].node);
        }
    }
    DravelConfig::unload();
    DravelConfig::setAppSectionName("");
    return kExitOk;
}

int runStamps(const Arguments& args)
{
    std::int32_t owned = 0;
    if (args.size() != 3 || args[1] != "--owned" || !parseInt32(args[2], 0, 64, owned)) {
        return usageError(kMenuGallery);
    }
    const GameDataRootsScope roots;
    mirel::app::gamedata::zym::GameDataRoot::instance()->system.brummelstamp =
        owned >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << owned) - 1;
    const std::int32_t stamps = gallery::ownedStampCount();
    std::printf("picture %s rewards %d final %d\n", gallery::stagePictureName(stamps).c_str(),
                static_cast<int>(gallery::shownRewardCount(stamps)), gallery::finalRewardShown(stamps) ? 1 : 0);
    return kExitOk;
}

int runEndings(const Arguments& args)
{
    if (args.size() != 3 || args[1] != "--clear") {
        return usageError(kMenuGallery);
    }
    const std::string& word = args[2];
    const bool binary = word.rfind("0b", 0) == 0;
    char* end = nullptr;
    const unsigned long clear = std::strtoul(word.c_str() + (binary ? 2 : 0), &end, binary ? 2 : 0);
    if (word.size() <= (binary ? 2u : 0u) || end == nullptr || *end != '\0' || clear > 0xffffffffUL) {
        return usageError(kMenuGallery);
    }
    const GameDataRootsScope roots;
    mirel::app::gamedata::cmn::GameDataRoot::instance()->system.gameclear = static_cast<std::uint32_t>(clear);
    for (std::int32_t n = 0; n < gallery::kEndingCount; ++n) {
        std::printf("%s%s", n == 0 ? "" : " ", gallery::endingPictures(n, gallery::isEndingCleared(n)).list.c_str());
    }
    std::printf("\n");
    return kExitOk;
}

int runMenuGallery(const Arguments& args)
{
    if (args.empty()) {
        return usageError(kMenuGallery);
    }
    const Arguments rest(args.begin() + 1, args.end());
    if (args[0] == "top") {
        return runTop(rest);
    }
    if (args[0] == "stamps") {
        return runStamps(args);
    }
    if (args[0] == "endings") {
        return runEndings(args);
    }
    if (args[0] == "library") {
        return runLibraryTitles(kMenuGallery, rest);
    }
    if (args[0] == "weapon") {
        return runWeaponList(kMenuGallery, rest);
    }
    return usageError(kMenuGallery);
}

} // namespace
} // namespace dvtool

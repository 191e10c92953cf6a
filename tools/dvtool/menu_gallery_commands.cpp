// dvtool menu gallery: what a progress opens in the gallery.
//   top --data D [--set SECTION.KEY=VALUE]...: the gallery top's shown
//     buttons in slot order ("K btn_NAME"), over fresh progress and D's
//     configuration with the keys given;
//   stamps --owned N: the first N stamps owned, "picture P rewards R final F";
//   endings --clear WORD: the ending list's pictures of the five endings for
//     that game-clear word (0b..., 0x... or decimal);
//   picture --data D [--set SECTION.KEY=VALUE]... tabs: the picture
//     gallery's tab categories and its first tab over fresh progress and D's
//     picture tables, "tabs K... first T";
//   crop WxH TYPE: the viewer's crop of a picture of that size,
//     "WxH wide 0|1";
//   formattime SECONDS...: the music page's time text of each.
//   library ..., talvek ..., weapon ...: see menu_gallery_pages.h.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Command.h"
#include "ConfigSettings.h"
#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "NumberArgs.h"
#include "dravel/fw/config/DravelConfig.h"
#include "menu_gallery_pages.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/menu/GalleryProgress.h"
#include "game/app/menu/MenuGalleryMusicEntries.h"
#include "game/app/menu/PictureCatalog.h"
#include "game/app/menu/PictureCrop.h"

namespace dvtool {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;
namespace gallery = mirel::app::menu::gallery;
namespace picture = mirel::app::menu::picture;

// Checks the gallery menus' rules from the command line, each subcommand setting up just the
// progress or configuration it needs and printing what the gallery functions answer.
// runMenuGallery picks the handler by the first word. Top and picture go through
// loadConfiguration, which loads a data folder's configuration, and they unload it again on each
// path after a successful load. Stamps and endings write a progress value into fresh game data
// roots before asking the gallery about it. Crop and formattime only compute from their arguments,
// and library, weapon and talvek are handed on with this file's command for usage errors.
int runMenuGallery(const Arguments& args);

// Holds a pointer to runMenuGallery, while the handlers pass this descriptor to usageError; the
// declaration ahead of it breaks that circle.
const Command kMenuGallery{"menu gallery",
                           "top --data D [--set SECTION.KEY=VALUE]... | stamps --owned N | endings --clear WORD | "
                           "picture --data D [--set SECTION.KEY=VALUE]... tabs | crop WxH TYPE | "
                           "formattime SECONDS... | library title ID... | weapon --data D --weapons WORD [--in-play] "
                           "[--set SECTION.KEY=VALUE]... | talvek rank R... | talvek --data D [--status-open SLOT]... "
                           "[--in-play] [--set SECTION.KEY=VALUE]... list",
                           "prints the gallery top's shown buttons in slot order, the stamp board's picture and "
                           "rewards for N stamps, the ending list's pictures for a game-clear word, the picture "
                           "gallery's tabs, the viewer's crop of a picture size, the music page's time texts, the "
                           "library's title pictures of entry numbers, what the weapon gallery lists for a "
                           "progress word, the companion encyclopedia's gauge levels of ranks or how many companions "
                           "it lists",
                           runMenuGallery};
const RegisterCommand kRegisterMenuGallery(kMenuGallery);

// The image side limit of the decoders.
constexpr std::int32_t kMaxPictureSide = 16384;

// Reads the data folder options and the settings, loads the folder's
// configuration with the settings added as the game's; `rest` gets the
// arguments after the options. False after a usage or configuration error
// (reported, `status` set).
bool loadConfiguration(const Arguments& args, Arguments& rest, int& status)
{
    // The words are split in two so that --set may stand anywhere, even between the data folder's
    // options, without the folder's reader meeting it.
    Arguments folderArgs;
    Arguments settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --set that is the last word has no value to take, so it falls through to folderArgs
        // and is treated like any other word there.
        if (args[i] == "--set" && i + 1 < args.size()) {
            settings.push_back(args[++i]);
        } else {
            folderArgs.push_back(args[i]);
        }
    }
    DataFolderOptions options;
    std::size_t next = 0;
    // The reader leaves in next the index of the first word it did not take, which is where the
    // subcommand's own words begin.
    if (!readDataFolderOptions(folderArgs, options, next)) {
        status = usageError(kMenuGallery);
        return false;
    }
    rest.assign(folderArgs.begin() + static_cast<std::ptrdiff_t>(next), folderArgs.end());
    applyDataFolderOptions(options);
    std::string error;
    // The folder options are applied before this load, since the configuration comes from that
    // folder.
    if (!loadConfigWithSettings(settings, error)) {
        // The error's opening word decides the outcome: a text that starts with "malformed" means
        // a badly written setting and counts as a usage error, and the rest are reported as
        // failures with their text.
        status = error.rfind("malformed", 0) == 0 ? usageError(kMenuGallery) : failure(error);
        return false;
    }
    return true;
}

void unloadConfiguration()
{
    // Undoes loadConfiguration, clearing the section name as well as the configuration. Call it
    // once the work that reads the configuration is done.
    DravelConfig::unload();
    DravelConfig::setAppSectionName("");
}

int runTop(const Arguments& args)
{
    Arguments rest;
    int status = kExitOk;
    // On false the status is already set and the callers return it as it is, without unloading.
    if (!loadConfiguration(args, rest, status)) {
        return status;
    }
    // Top takes no words of its own, so a leftover is a usage error. The configuration is loaded
    // by now and has to be unloaded before returning.
    if (!rest.empty()) {
        unloadConfiguration();
        return usageError(kMenuGallery);
    }
    // Provides the fresh progress that systemProgress reads in the loop, so it must exist before
    // the first unlock test.
    const GameDataRootsScope roots;
    std::int32_t slot = 0;
    for (std::size_t i = 0; i < gallery::kGalleryButtons.size(); ++i) {
        // The slot number advances only for unlocked buttons, so hidden ones leave no gap: with
        // buttons 0 and 2 unlocked and 1 locked, the lines are numbered 0 and 1.
        if (gallery::isGalleryButtonUnlocked(i, gallery::systemProgress())) {
            std::printf("%d %s\n", static_cast<int>(slot++), gallery::kGalleryButtons[i].node);
        }
    }
    unloadConfiguration();
    return kExitOk;
}

int runPicture(const Arguments& args)
{
    Arguments rest;
    int status = kExitOk;
    if (!loadConfiguration(args, rest, status)) {
        return status;
    }
    if (rest.size() != 1 || rest[0] != "tabs") {
        unloadConfiguration();
        return usageError(kMenuGallery);
    }
    {
        // A local table holder stands in as the resident instance for this block only. The two
        // picture tables are loaded before it is published, and the roots, declared after it, are
        // destroyed before it.
        mirel::app::gamedata::ResidentEpk resident;
        resident.loadEpk("picture_data", resident.packs().pictureData, {});
        resident.loadEpk("picture_flag", resident.packs().pictureFlag, {});
        mirel::app::gamedata::ResidentEpk::setInstance(&resident);
        const GameDataRootsScope roots;
        // The categories depend on both the tables and the game-clear progress, so the instance
        // and the roots must be in place first.
        const std::vector<std::int32_t> tabs = picture::buildCategoryList(picture::systemGameClear());
        std::printf("tabs");
        for (const std::int32_t category : tabs) {
            std::printf(" %d", static_cast<int>(category));
        }
        std::printf(" first %d\n", static_cast<int>(picture::firstTab(tabs)));
        // Withdrawn before the block ends, because resident is destroyed there and the instance
        // must not go on pointing at it.
        mirel::app::gamedata::ResidentEpk::setInstance(nullptr);
    }
    unloadConfiguration();
    return kExitOk;
}

int runCrop(const Arguments& args)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t type = 0;
    std::string w;
    std::string h;
    // The handler gets the subcommand word too, so the size is args[1] and the type args[2].
    // "1920x1080" splits at the x into 1920 and 1080, and each side must lie from 1 to
    // kMaxPictureSide.
    if (args.size() != 3 || !splitPair(args[1], 'x', w, h) || !parseInt32(w, 1, kMaxPictureSide, width) ||
        !parseInt32(h, 1, kMaxPictureSide, height) || !parseInt32(args[2], -1000, 1000, type)) {
        return usageError(kMenuGallery);
    }
    const picture::CropRegion region = picture::cropRegion(width, height, type);
    std::printf("%dx%d wide %d\n", static_cast<int>(region.width), static_cast<int>(region.height),
                picture::isWide(region) ? 1 : 0);
    return kExitOk;
}

int runStamps(const Arguments& args)
{
    std::int32_t owned = 0;
    // Up to 64 is accepted because the stamps are bits of a 64-bit word.
    if (args.size() != 3 || args[1] != "--owned" || !parseInt32(args[2], 0, 64, owned)) {
        return usageError(kMenuGallery);
    }
    const GameDataRootsScope roots;
    // Sets the lowest N bits: 3 gives (1 << 3) - 1 = 7, bits 0 to 2, and 0 gives no bits. Shifting
    // a 64-bit value by 64 is undefined in C++, so 64 takes the all-ones word instead.
    mirel::app::gamedata::zym::GameDataRoot::instance()->system.brummelstamp =
        owned >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << owned) - 1;
    // The count is read back through the gallery's own function rather than taken from owned, so
    // the word stored above has to come first.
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
    // The 0b prefix is skipped and the rest read in base 2, so 0b101 gives 5. Other words use base
    // 0, where strtoul goes by the prefix: 0x1F gives 31, and a plain leading 0 means octal.
    const unsigned long clear = std::strtoul(word.c_str() + (binary ? 2 : 0), &end, binary ? 2 : 0);
    // Rejects an empty word, a bare "0b", trailing characters and values above 32 bits, so the
    // cast to the 32-bit progress field below loses nothing.
    if (word.size() <= (binary ? 2u : 0u) || end == nullptr || *end != '\0' || clear > 0xffffffffUL) {
        return usageError(kMenuGallery);
    }
    const GameDataRootsScope roots;
    // isEndingCleared is given only the ending's number, so the word must be in the system
    // progress before the loop.
    mirel::app::gamedata::cmn::GameDataRoot::instance()->system.gameclear = static_cast<std::uint32_t>(clear);
    for (std::int32_t n = 0; n < gallery::kEndingCount; ++n) {
        std::printf("%s%s", n == 0 ? "" : " ", gallery::endingPictures(n, gallery::isEndingCleared(n)).list.c_str());
    }
    std::printf("\n");
    return kExitOk;
}

int runFormatTime(const Arguments& args)
{
    if (args.size() < 2) {
        return usageError(kMenuGallery);
    }
    std::string line;
    // Starts at 1 to step over the subcommand word. The texts are gathered in one line and printed
    // after the loop, so a bad number prints no partial result.
    for (std::size_t i = 1; i < args.size(); ++i) {
        float seconds = 0.0f;
        if (!parseFloat(args[i], seconds)) {
            return usageError(kMenuGallery);
        }
        line += (i == 1 ? "" : " ") + mirel::app::menu::musicgallery::formatTime(seconds);
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int runMenuGallery(const Arguments& args)
{
    if (args.empty()) {
        return usageError(kMenuGallery);
    }
    // Dropping the first word needs at least one argument, which the check above ensures. Handlers
    // given rest count their words from 0, while those given args still see the subcommand at
    // index 0.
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
    if (args[0] == "picture") {
        return runPicture(rest);
    }
    if (args[0] == "crop") {
        return runCrop(args);
    }
    if (args[0] == "formattime") {
        return runFormatTime(args);
    }
    if (args[0] == "library") {
        return runLibraryTitles(kMenuGallery, rest);
    }
    if (args[0] == "weapon") {
        return runWeaponList(kMenuGallery, rest);
    }
    if (args[0] == "talvek") {
        return runTalvek(kMenuGallery, rest);
    }
    return usageError(kMenuGallery);
}

} // namespace
} // namespace dvtool

// dvtool menu gallery library, talvek and weapon: see menu_gallery_pages.h.
#include "menu_gallery_pages.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConfigSettings.h"
#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "NumberArgs.h"
#include "ResidentTables.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/MenuGalleryLibrary.h"
#include "game/app/menu/MenuGalleryTalvek.h"
#include "game/app/menu/MenuGalleryWeapon.h"
#include "hiscore/HiScore.h"

namespace dvtool {
namespace {

using mirel::app::gamedata::ResidentEpk;

// Runs the library, weapon and talvek pages' own code without showing a menu and prints what they
// report. Title pictures and rank levels are looked up straight from the arguments. The weapon and
// talvek lists go through runOverSample, which parses the options, loads configuration and tables,
// creates fresh progress, calls the page's body and then tears everything down. Options are read
// before that progress exists, so the readers only store values in captured locals and the bodies
// write them into the progress before calling onSetup.
constexpr const char* kAllWeaponsAchievement = "achievement_0024";

// Reads 0b as binary and leaves other words to strtoull's prefix rules, so 0b110 gives 6 and 0x10
// gives 16. The value is written even when the result is false, so callers must test the result
// first.
bool parseWord(const std::string& word, std::uint64_t& value)
{
    const bool binary = word.rfind("0b", 0) == 0;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // otherwise make a good word fail.
    errno = 0;
    value = std::strtoull(word.c_str() + (binary ? 2 : 0), &end, binary ? 2 : 0);
    // A leading minus is refused because strtoull would accept it and wrap, turning -1 into all 64
    // bits set. The length test refuses an empty word and a bare "0b".
    return word.size() > (binary ? 2u : 0u) && end != nullptr && *end == '\0' && errno == 0 && word[0] != '-';
}

// What an option reader says of the word at i (having taken its value).
enum PageOption { kPageWord, kPageOption, kPageBadOption };

// Reads --set and the command's own options (`option`), then the data
// folder's; loads the folder's configuration with the settings and its
// resident tables into fresh progress, and runs `body` on the words left
// (false: a usage error). The set-ups run without a layout: the progress
// and the tables alone decide what a page lists.
template <class Option, class Body>
int runOverSample(const Command& command, const Arguments& args, Option&& option, Body&& body)
{
    Arguments folderArgs;
    Arguments settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --set is taken before the page's reader is asked, so a page cannot use that name for an
        // option of its own.
        if (args[i] == "--set" && i + 1 < args.size()) {
            settings.push_back(args[++i]);
            continue;
        }
        // The index is passed by reference: a reader that takes a value moves it onto that value,
        // and the loop's increment then steps past both.
        const PageOption read = option(args, i);
        if (read == kPageBadOption) {
            return usageError(command);
        }
        // Words the page does not know are kept in order for the data folder's reader, and what
        // that leaves goes to the body.
        if (read == kPageWord) {
            folderArgs.push_back(args[i]);
        }
    }
    DataFolderOptions options;
    std::size_t next = 0;
    if (!readDataFolderOptions(folderArgs, options, next)) {
        return usageError(command);
    }
    const Arguments rest(folderArgs.begin() + static_cast<std::ptrdiff_t>(next), folderArgs.end());
    attachStderrSink();
    applyDataFolderOptions(options);
    std::string error;
    if (!loadConfigWithSettings(settings, error)) {
        return error.rfind("malformed", 0) == 0 ? usageError(command) : failure(error);
    }
    // Declared outside the block so that the body's answer outlives the tables and roots. A usage
    // error found by the body is reported only after the teardown.
    bool used = false;
    {
        ResidentEpk resident;
        loadResidentTables(resident);
        // Declared after the tables, so the roots are destroyed first. The body needs both, as it
        // writes progress and then runs a set-up that reads the tables.
        const GameDataRootsScope roots;
        used = body(rest);
        // The instance is cleared while resident still exists, so it does not point at a destroyed
        // object once the block ends.
        ResidentEpk::setInstance(nullptr);
    }
    dravel::fw::util::DravelConfig::unload();
    dravel::fw::util::DravelConfig::setAppSectionName("");
    std::fflush(stdout);
    return used ? kExitOk : usageError(command);
}

// "rank R...": the gauge level of each rank, "none" outside the table.
int printRankLevels(const Command& command, const Arguments& args)
{
    if (args.size() < 2) {
        return usageError(command);
    }
    std::string line;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A rank outside the table gives kNoRank, which is printed as "none" and does not stop the
        // ranks after it.
        const std::int32_t level = mirel::app::menu::MenuGalleryTalvek::rankLevel(args[i]);
        line += (i == 1 ? "" : " ") +
                (level == mirel::app::menu::MenuGalleryTalvek::kNoRank ? std::string("none") : std::to_string(level));
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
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
        // Entry numbers start at 1, so 0 and negative numbers are usage errors. One bad number
        // ends the command before anything is printed.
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
    std::uint64_t weapons = 0;
    // Tells a missing --weapons from one given as 0, which is a valid word for a progress with no
    // bits set.
    bool haveWeapons = false;
    bool inPlay = false;
    const auto option = [&](const Arguments& words, std::size_t& i) {
        if (words[i] == "--weapons" && i + 1 < words.size()) {
            // If the option is repeated, the last word replaces the earlier ones.
            haveWeapons = parseWord(words[++i], weapons);
            return haveWeapons ? kPageOption : kPageBadOption;
        }
        if (words[i] == "--in-play") {
            inPlay = true;
            return kPageOption;
        }
        return kPageWord;
    };
    return runOverSample(command, args, option, [&](const Arguments& rest) {
        // --weapons is required and no other words may remain. Returning false here still lets
        // runOverSample clean up before it reports the usage error.
        if (!haveWeapons || !rest.empty()) {
            return false;
        }
        auto* product = mirel::app::gamedata::zym::GameDataRoot::instance();
        (inPlay ? product->context.weaponlist : product->system.weaponlist) = weapons;
        // Empties the queue before the set-up, so an achievement found afterwards was queued by
        // this run.
        hiscore::clearPendingAchievements();
        mirel::app::menu::MenuGalleryWeapon gallery;
        mirel::app::menu::MenuGalleryWeaponH story;
        // Both menus are constructed, but only the chosen one is set up and ended. It must match
        // the progress written above: story for the current play, gallery for the system.
        mirel::app::menu::MenuGalleryWeapon& menu = inPlay ? story : gallery;
        menu.onSetup();
        std::printf("listed %d\n", static_cast<int>(menu.listedNumbers().size()));
        for (const std::string& queued : hiscore::pendingAchievements()) {
            // Other queued achievements are passed over, so the output names only the one for the
            // full weapon list.
            if (queued == kAllWeaponsAchievement) {
                std::printf("achievement %s\n", queued.c_str());
            }
        }
        menu.onTerm();
        hiscore::clearPendingAchievements();
        return true;
    });
}

int runTalvek(const Command& command, const Arguments& args)
{
    if (!args.empty() && args[0] == "rank") {
        return printRankLevels(command, args);
    }
    // Slots are collected here and applied in the body, because the progress they mark does not
    // exist while the options are read. Naming a slot twice just sets the same flag again.
    std::vector<std::int32_t> openSlots;
    bool inPlay = false;
    const auto option = [&](const Arguments& words, std::size_t& i) {
        if (words[i] == "--status-open" && i + 1 < words.size()) {
            std::int32_t slot = 0;
            // The upper bound is kSlots - 1, which keeps each stored slot usable as an index into
            // statusChara without another check.
            if (!parseInt32(words[++i], 0, mirel::app::menu::MenuGalleryTalvek::kSlots - 1, slot)) {
                return kPageBadOption;
            }
            openSlots.push_back(slot);
            return kPageOption;
        }
        if (words[i] == "--in-play") {
            inPlay = true;
            return kPageOption;
        }
        return kPageWord;
    };
    return runOverSample(command, args, option, [&](const Arguments& rest) {
        // Exactly one word, "list", must remain after the options.
        if (rest.size() != 1 || rest[0] != "list") {
            return false;
        }
        auto* product = mirel::app::gamedata::zym::GameDataRoot::instance();
        // The flags go into the current play or the system progress according to --in-play, and
        // must be set before onSetup builds the list that is counted below.
        for (const std::int32_t slot : openSlots) {
            const auto index = static_cast<std::size_t>(slot);
            (inPlay ? product->context.statusChara[index].statusopen : product->system.statusChara[index].statusopen) =
                true;
        }
        mirel::app::menu::MenuGalleryTalvek gallery;
        mirel::app::menu::MenuGalleryTalvekH story;
        mirel::app::menu::MenuGalleryTalvek& menu = inPlay ? story : gallery;
        menu.onSetup();
        std::printf("listed %d\n", static_cast<int>(menu.listedIds().size()));
        menu.onTerm();
        return true;
    });
}

} // namespace dvtool

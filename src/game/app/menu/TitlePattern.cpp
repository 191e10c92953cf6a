/*
 * Picks the title menu's pattern from the reader's progress. currentTitleProgress gathers the
 * listed saves and the flags, titleProgressOf reduces them to four booleans, and
 * chooseTitlePattern turns those into a number and a first button. The last two work on their
 * arguments alone, so they can be run without a save manager or game data.
 */
#include "game/app/menu/TitlePattern.h"

#include <string>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/saveload/SaveloadManager.h"

namespace mirel::app::menu {
namespace {

constexpr const char* kPrologueWord = "プロローグ";
constexpr std::uint32_t kAllRoutes = 0x1f;

} // namespace

bool allRoutesCleared(std::uint32_t gameclear)
{
    // Bits above the low five are ignored: 0x3f passes, 0x1e does not, because its lowest bit is
    // missing.
    return (gameclear & kAllRoutes) == kAllRoutes;
}

TitlePattern chooseTitlePattern(const TitleProgress& progress)
{
    // The ending is tested first, so it outranks the prologue flag and the place of the saves.
    if (progress.endingReached) {
        return {progress.saveData ? 6 : 7, "btn_lastepisode", false};
    }
    if (progress.saveData) {
        if (!progress.prologueSeen) {
            return {4, "btn_continue", false};
        }
        if (progress.saveOutsidePrologue) {
            return {5, "btn_continue", false};
        }
        return {3, "btn_load", true};
    }
    return {progress.prologueSeen ? 2 : 1, "btn_newgame", false};
}

bool savedOutsidePrologue(const saveload::GameDataInfo& save)
{
    // A save time of 0 does not count as a save outside the prologue, though the entry still sets
    // `saveData` in titleProgressOf.
    return save.saveTime > 0 && save.textScenario.find(kPrologueWord) == std::string::npos;
}

TitleProgress titleProgressOf(const std::vector<const saveload::GameDataInfo*>& saves, bool prologueSeen,
                              std::uint32_t gameclear, bool lastEpisodeSeen)
{
    TitleProgress progress;
    progress.saveData = !saves.empty();
    for (const saveload::GameDataInfo* save : saves) {
        // One save outside the prologue is enough; later saves cannot take the flag back.
        progress.saveOutsidePrologue = progress.saveOutsidePrologue || savedOutsidePrologue(*save);
    }
    progress.prologueSeen = prologueSeen;
    progress.endingReached = allRoutesCleared(gameclear) || lastEpisodeSeen;
    return progress;
}

TitleProgress currentTitleProgress()
{
    std::vector<const saveload::GameDataInfo*> saves;
    if (const saveload::SaveloadManager* manager = saveload::SaveloadManager::instance();
        manager != nullptr && manager->isInitedGameDataList()) {
        for (const auto& [slot, info] : manager->gameDataList()) {
            saves.push_back(&info);
        }
        // The two extra slots are not in the numbered list, so they are added here; otherwise a
        // reader with just an extra save would count as having none.
        for (std::int32_t type = 0; type < 2; ++type) {
            if (manager->hasExSlotData(type)) {
                saves.push_back(manager->getExSlotInfo(type));
            }
        }
    }
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    const auto* product = gamedata::zym::GameDataRoot::instance();
    // Missing game data counts as no progress: prologue not seen, no route cleared.
    return titleProgressOf(saves, product != nullptr && product->system.prologueflag,
                           common != nullptr ? common->system.gameclear : 0,
                           product != nullptr && product->system.lastepflag);
}

} // namespace mirel::app::menu

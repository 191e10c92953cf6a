/*
 * Serves the shared tables in two ways. The flag names are gathered on each call from the
 * GameNames tables into a new array that the caller owns, while the ids are built once, on the
 * first call, and later calls return a reference to the same array. The text styles are passed on
 * from KAGTextConfig.
 */
#include "game/app/frame/GameStaticTables.h"

namespace mirel::app::frame::GameStaticTables {
namespace {

using gamedata::GameNames::endings;
using gamedata::GameNames::heroineRoutes;

// Endings 1 to 4 of the progress records carry an ending flag of their own;
// ending 0 needs its route's clear flag only.
constexpr std::int32_t kFirstFlaggedEnding = 1;

} // namespace

std::array<const char*, gamedata::GameNames::kHeroineRouteCount> routeClearFlags()
{
    std::array<const char*, gamedata::GameNames::kHeroineRouteCount> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // Copies the pointer, not the text, so the words stay with the name table.
        flags[i] = heroineRoutes()[i].clearFlag;
    }
    return flags;
}

std::array<const char*, kEndingFlagCount> endingFlags()
{
    std::array<const char*, kEndingFlagCount> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // The result starts at ending 1: i = 0 reads endings()[1] and i = 3 reads endings()[4].
        flags[i] = endings()[i + kFirstFlaggedEnding].endFlag;
    }
    return flags;
}

const std::array<orlet::OlQID, kSaveLoadIdCount>& saveLoadIds()
{
    static const std::array<orlet::OlQID, kSaveLoadIdCount> kIds = {
        orlet::OlQID("05_nodata_00a"), orlet::OlQID("05_nodata_01a"), orlet::OlQID("05_nodata_02a"),
        orlet::OlQID("loadgame"),      orlet::OlQID("s_loadgame"),    orlet::OlQID("f_loadgame"),
    };
    return kIds;
}

const orlet::OlQID& titleId()
{
    static const orlet::OlQID kId("title");
    return kId;
}

const std::array<orlet::OlQID, kSysMessageIdCount>& sysMessageIds()
{
    // Callers that index must use the right table: "in_start" is at 2 here but at 3 in storyIds().
    static const std::array<orlet::OlQID, kSysMessageIdCount> kIds = {
        orlet::OlQID("sysmessage"), orlet::OlQID("txt_sys"), orlet::OlQID("in_start"), orlet::OlQID("out_start")};
    return kIds;
}

const std::array<orlet::OlQID, kStoryIdCount>& storyIds()
{
    static const std::array<orlet::OlQID, kStoryIdCount> kIds = {
        orlet::OlQID("story"),     orlet::OlQID("image_view"), orlet::OlQID("font_view"), orlet::OlQID("in_start"),
        orlet::OlQID("out_start"), orlet::OlQID("control"),    orlet::OlQID("storymenu"), orlet::OlQID("play"),
    };
    return kIds;
}

const std::array<krkrz::KAGTextFontConfig, kTextBlockCount>& defaultTextBlocks()
{
    return krkrz::KAGTextConfig::defaultFonts();
}

} // namespace mirel::app::frame::GameStaticTables

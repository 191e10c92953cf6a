#pragma once
// Constant tables that several game modules share: the route and ending
// flag names, the layout and node ids of a few menus, the built-in text
// styles, the shrine plaque's placeholder and the scale
// from the scenario's virtual screen to the layout design space. Each table
// has this one definition; read-only after first use.
#include <array>
#include <cstdint>

#include "game/app/gamedata/GameNames.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "orlet/OlQID.h"

namespace mirel::app::frame::GameStaticTables {

// Route clear flags in route order (kestle, yunn, pelora): "g", the heroine
// and "クリア"; the progress records' name table holds the words.
std::array<const char*, gamedata::GameNames::kHeroineRouteCount> routeClearFlags();
// Ending flags: yunn good, yunn true, pelora true, pelora normal.
inline constexpr std::int32_t kEndingFlagCount = 4;
std::array<const char*, kEndingFlagCount> endingFlags();

// Layout and node ids, built on first use.
inline constexpr std::int32_t kSaveLoadIdCount = 6;
inline constexpr std::int32_t kSysMessageIdCount = 4;
inline constexpr std::int32_t kStoryIdCount = 8;
// "05_nodata_00a" to "05_nodata_02a" (empty save slots), "loadgame",
// "s_loadgame", "f_loadgame".
const std::array<orlet::OlQID, kSaveLoadIdCount>& saveLoadIds();
// "title": the layout the title opens first.
const orlet::OlQID& titleId();
// "sysmessage", "txt_sys", "in_start", "out_start".
const std::array<orlet::OlQID, kSysMessageIdCount>& sysMessageIds();
// "story", "image_view", "font_view", "in_start", "out_start", "control",
// "storymenu", "play".
const std::array<orlet::OlQID, kStoryIdCount>& storyIds();

// The nine built-in text styles before "KAGTextConfig.json" is read, in
// stored order: Japanese main, sub and interlude; Chinese; English.
inline constexpr std::size_t kTextBlockCount = krkrz::KAGTextConfig::kDefaultFontCount;
const std::array<krkrz::KAGTextFontConfig, kTextBlockCount>& defaultTextBlocks();

// The votive-plaque menu's placeholder of the shrine minigame.
inline constexpr const char* kLevelPlaceholder = "[level]";

// Layout design space (1280 x 960) over the scenario's virtual screen
// (800 x 600).
inline constexpr float kVirtualToLayoutX = 1280.0f / 800.0f;
inline constexpr float kVirtualToLayoutY = 960.0f / 600.0f;

} // namespace mirel::app::frame::GameStaticTables

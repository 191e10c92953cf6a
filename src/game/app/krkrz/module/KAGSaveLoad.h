#pragma once
// The script position of a story save: which file, page and line the reader
// is at and the call stack above it, kept as a one-line JSON text in the
// common game context (which the save manager writes with the rest of the
// game data), and the thumbnail record the save list shows. A load reads
// the text back, queues the file and jumps to the line; the stage is rebuilt
// by replaying the timeline up to it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dravel/fw/db/DatabaseObject.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"

struct json_t;

namespace mirel::app::krkrz {

struct ThumbnailRouteInfo;

namespace KAGSaveLoad {

// Call-stack entries a load hands on at most: as deep as calls may go
// (saves come from files, and a real stack is a few calls deep).
inline constexpr std::size_t kMaxRestoredCalls = Kag::kMaxCallDepth;

// {"file", "page", "line", "callstack"} of the current scenario; a new
// reference owned by the caller.
json_t* makeScriptJson();
// The document as the one line the context keeps.
std::string formatScriptJson(const json_t* document);
// Fills title, text, route info and save time of a zeroed record from the
// current position.
void makeThumbnailInfo(dravel::fw::db::ThumbnailInfo& info);
// The same from given route information and page (-1: no scenario). The
// title gains the position label when it has exactly 29 bytes or the
// date-save mark is set; the text gains the file name without ".ks" when it
// has exactly 28 bytes. Each field keeps at most 127 bytes.
void composeThumbnailInfo(dravel::fw::db::ThumbnailInfo& info, const ThumbnailRouteInfo& route, std::int32_t page);
// The position label: "%02dday_%droute_%02d", then "_date" with the
// date-save mark, else "_" and the page as "%04d".
std::string positionLabel(std::int32_t day, std::int32_t route, std::int32_t index, std::int32_t page, bool dated);
// The save list's route number: 5 for a hint-corner scenario, the route for
// 0 to 4, 5 for 5 and 6, else -1; 0 for route 1 with the local flag "ソロ".
std::int32_t getRouteInfo(const ThumbnailRouteInfo& info);
// "%02dday_%droute_%02d" into `out` and its text; with any number negative
// `out` becomes empty and the result is null.
const char* formatThumbnailLabel(std::int32_t day, std::int32_t route, std::int32_t index, std::string& out);
// The nearest listed scenario at or before the current one in the flow
// log's epilogue and bonus list; false when there is none.
bool findLastExistingScript(std::string& out);
// Restores the stored position. False, changing nothing, when the stored
// text is not JSON or names no loadable ".ks" file.
bool load();

} // namespace KAGSaveLoad

namespace Kag {

// Stores the script position and hands the save to the save manager: kinds
// 0 (automatic) and 1 (quick) to its extra slots, other kinds to `slot`.
// False when there is no running scenario to save, and nothing is saved.
bool saveState(std::int32_t slot, std::int32_t kind);
// The restore steps of a parsed position document.
void loadScript(const json_t* document);

} // namespace Kag
} // namespace mirel::app::krkrz

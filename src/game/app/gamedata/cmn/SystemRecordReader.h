#pragma once
// The system progress record read as a stream of parse events rather than as
// a tree: its read and chosen marks and its snapshots, nearly all of a large
// record, go from the text straight into their maps.
#include <string>

#include "game/app/gamedata/GameDataJson.h"

namespace mirel::app::gamedata::cmn {

struct GameDataSystem;

// Reads the read and chosen marks and the snapshots of the record in `text`
// into `system` (merged as loading merges: an entry already there stays) and
// gives the record's other members as one object for the rest of the
// record's reader. Nothing is read, and null comes back, unless jansson
// would parse the whole text as an object within kMaxRecordValues (with
// parseJsonObject's error line past that), so that this record is read
// exactly when the records parsed whole would be.
JsonValue readSystemRecord(const std::string& text, GameDataSystem& system);

} // namespace mirel::app::gamedata::cmn

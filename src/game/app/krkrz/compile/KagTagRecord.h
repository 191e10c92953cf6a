#pragma once
// A tag family's records as the registry reads them. The families and their
// tables are the tags room's (tags/KagTagTables.h, one file per family); the
// registry and the KAG service reach them through `kagTagFamilies` alone.
#include <span>

#include "game/app/krkrz/base/KagCommandType.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"

namespace mirel::app::krkrz {

// One tag name. A record runs handlers of its own (`revert`: what a jump
// back over a story flag runs) or names in `sharesWith` the tag, of any
// family, whose handlers it runs; its command type is its own either way. A
// record with neither handler nor `sharesWith` is no tag, only a command
// type: a script's use of the name compiles to a span of that type that
// plays as "undefined".
struct KagTagRecord {
    const char* name;
    const char* sharesWith;
    KagTagHandler run;
    KagTagHandler revert;
    KagCommandType type;
};

using KagTagFamily = std::span<const KagTagRecord>;

// Every family; a name is in one of them at most (tags/KagTagTables.cpp).
std::span<const KagTagFamily> kagTagFamilies();
// The shrine minigame's family (tags/KAGShrineTags.cpp).
KagTagFamily shrineTags();

} // namespace mirel::app::krkrz

#pragma once
// What the story tag files share.
#include <cstdint>

#include "game/app/krkrz/compile/KAGScenarioData.h"

namespace mirel::app::krkrz {

// The auto delay after text, and the span time below which a reader wait
// needs an advance request.
inline constexpr std::int32_t kTextAutoDelay = 400;

// Bit 0 of the host's flags: the span is run on the way to a jump target.
bool onWayToJumpTarget(const KagExecContext* context);

// Backs up the text layer state unless "ishead" is present and 0.
void backUpUnlessContinued(const ScenarioData& data);

// The value of a required attribute; a missing one is logged as "invalid
// map<K, T> key" at error level with the tag and its line, and gives null.
const char* requiredAttribute(const ScenarioData& data, const char* key);

// Steps 1 to 4 of a text run's wait (shared by "_text" and
// "doublecolumn"): true once the run may finish.
bool textRunMayFinish(KagScenario& scenario, KagExecContext* context, std::int32_t elapsed);

// The game keys follow a card or menu a tag opens over the story, and go
// back to the story's map when it closes.
void keysForMenu();
void keysForStory();

} // namespace mirel::app::krkrz

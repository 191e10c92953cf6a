#pragma once
// What the stage tags provide to the tag registry and the layer effects:
// the handlers built so far, the stage's monochrome colour matrix and the
// cut of a falldown piece.
//
// Stand-in: the remaining stage tag handlers plug in here; the `monocro`
// tag sets the matrix once it exists.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "game/app/krkrz/KAGScenarioData.h"

namespace mirel::app::krkrz {

struct FalldownPiece;

// The stage handler registered under `name` (a name with a handler of its
// own, not one that shares another's); empty for any other name.
KagTagHandler stageTagHandler(std::string_view name);

// At start-up a grey matrix: the first three rows each weight the channels
// 19/256, 183/256 and 54/256.
const std::array<float, 16>& stageMonochromeMatrix();
void setStageMonochromeMatrix(const std::array<float, 16>& matrix);

// Cuts `pieces[index]` at a random 0.1 to 0.55 of its width (even `pass`) or
// height (odd); the piece keeps the first part and the rest is appended
// (same limit, current y its y, start time 0, not started).
void splitFalldownPiece(std::vector<FalldownPiece>& pieces, std::size_t index, std::int32_t pass);

// What a composite stage tag expands into: each command is inserted behind
// the previous one, the first behind the running command, so that they run
// next in the given order; a null entry is left out
// (KAGStageTags_background.cpp).
void insertCommandsBehind(KagExecContext& context, std::initializer_list<const ScenarioData*> commands);

} // namespace mirel::app::krkrz

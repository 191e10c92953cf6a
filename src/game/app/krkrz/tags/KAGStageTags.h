#pragma once
// What the stage tags share with each other and the layer effects: the
// stage's monochrome colour matrix (the grey of the noise layers, set by the
// `monocro` tag), the cut of a falldown piece and the expansion of composite
// tags.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "game/app/krkrz/compile/KAGScenarioData.h"

namespace mirel::app::krkrz {

struct FalldownPiece;

// At start-up a grey matrix: the first three rows each weight the channels
// 19/256, 183/256 and 54/256 (monochrome mode 0 of the colour tags).
const std::array<float, 16>& stageMonochromeMatrix();
void setStageMonochromeMatrix(const std::array<float, 16>& matrix);

// Cuts `pieces[index]` in two at a fraction f = r / 32767 x 0.45 + 0.1
// (single precision, 0.1 to 0.55) of its height (odd `mode`) or width
// (even): the cut, trunc(f x side), becomes a new piece appended at the
// bottom or right end (same copied value, start x and current y its own
// x and y, start time 0, not started) and the piece keeps the rest. The
// first form draws r from the stage's generator (KagRandom).
void splitFalldownPiece(std::vector<FalldownPiece>& pieces, std::size_t index, std::int32_t mode);
void splitFalldownPiece(std::vector<FalldownPiece>& pieces, std::size_t index, std::int32_t mode, std::int32_t r);

// What a composite stage tag expands into: each command is inserted behind
// the previous one, the first behind the running command, so that they run
// next in the given order; a null entry is left out
// (KAGStageTags_background.cpp).
void insertCommandsBehind(KagExecContext& context, std::initializer_list<const ScenarioData*> commands);

// The same one command at a time, for expansions built in a loop.
class CommandInserter {
public:
    explicit CommandInserter(KagExecContext& context);
    void insert(const ScenarioData& command);
    void insert(const char* name, KAGAttributeMap attributes);

private:
    KagExecContext& context_;
    KagExecContext::CommandList::iterator at_;
};

// A composite tag inserts only into a running span's schedule.
bool canInsertBehind(const KagExecContext* context);

// The free colour matrix of a "color" text such as "(1,0,0)(0,0.5,0)(0,0,0.5)":
// the identity with the first three floats of groups 1 to 4 taken from the
// parenthesised groups in turn (empty parts keep the float); one group stands
// for the first three; a group over 1023 characters is skipped with a warning
// (KAGStageTags_colour.cpp).
std::array<float, 16> parseFreeColorMatrix(std::string_view text);

} // namespace mirel::app::krkrz

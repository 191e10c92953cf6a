#pragma once
// What the stage tags share with each other: the expansion of composite
// tags and the free colour matrix (the layer effects' monochrome matrix and
// falldown cut: stage/KAGStageEffects.h).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/stage/KAGStageEffects.h"

namespace mirel::app::krkrz {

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

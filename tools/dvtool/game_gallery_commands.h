#pragma once
// dvtool game gallery / memory: the gallery and memory scenes driven without
// the rest of the game.
#include "Command.h"

namespace dvtool::game {

// gallery --request BITS: the gallery scene on bare layouts, its top menu
// asking for the page of the lowest bit of BITS (decimal or 0x hexadecimal)
// as that button's decision asks; prints "load
// PAGE" when it loads a page's layout, "open PAGE" when it opens one, then
// "bits B" with the request bits left.
int gallery(const Arguments& args);

// memory --choose WHAT[:N]: the memory scene run by the scene machine on
// bare layouts, with one choice made (back, prologue, reward:N with N 0-3,
// stamp:N with N 0-39, ending:N with N 0-4) once the memory menu has opened
// and started its menu music; prints "mode M index I menubgm stopped|playing exit E" for a
// replay ("exit E" for back), then "scene S" with the state the scene
// machine enters next.
int memory(const Arguments& args);

} // namespace dvtool::game

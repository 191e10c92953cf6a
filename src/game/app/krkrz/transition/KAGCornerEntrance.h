#pragma once
// The bonus corner's rules: the play modes that replay it, its three
// entrance animations (yunn, pelora, stamp) as the commands "_approach"
// inserts, and which one a corner file plays.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

struct CornerEntranceCommand {
    std::string name;
    KAGAttributeMap attributes;
};

// Play modes 5 and 6 replay the corner: no question, no continue offer.
bool isCornerReplay();

enum class CornerEntrance { yunn, pelora, stamp };

// Entries 4 and 5 of "scenario_brummel" are the stamp corners; then a file
// of "scenario_yunn" gets the yunn entrance, one of "scenario_pelora" the
// pelora entrance, any other the stamp entrance.
CornerEntrance chooseCornerEntrance(const std::string& scenario);

// The entrance's commands in order; `elapsed` is the span time of the call
// that inserts them, so each wait ends at its fixed point of the span clock.
std::vector<CornerEntranceCommand> cornerEntranceCommands(CornerEntrance entrance, std::int32_t elapsed);

} // namespace mirel::app::krkrz

#pragma once
// The game's eight named pad hold layouts: per screen kind one for both
// layouts of the pad setting ("-both": holds 0, 2 and 4) and, for story play
// and the menus, one for the single layout ("-single": hold 0 only). Holds
// left empty take the engine default's key layout when registered.
#include <string>
#include <vector>

#include "dravel/fw/io/hid/PadKeyLayout.h"

namespace mirel::app::input {

struct GamePadLayout {
    std::string name;
    dravel::fw::io::hid::PadHoldLayout layout;
    // The single layouts also join the engine's known layout names.
    bool knownName = false;
};

// In registration order.
std::vector<GamePadLayout> makeGamePadLayouts();

} // namespace mirel::app::input

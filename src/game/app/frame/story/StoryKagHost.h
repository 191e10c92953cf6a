#pragma once
// The story frame's side of the KAG runtime's host: the story values, the
// game data, the play controller with its title card, the main frame and the
// story's lock word, as the runtime's tags need them.
#include "game/app/krkrz/base/KagHost.h"

namespace mirel::app::frame::story {

// The one host of the story frame; it holds nothing of its own, so it
// outlives every play.
krkrz::KagHost& storyKagHost();

} // namespace mirel::app::frame::story

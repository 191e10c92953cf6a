#pragma once
// What the compile-time layer states use of the story tags' helpers.
//
// Stand-in: the story tags plug in here; `hasTransitionAttributes` already
// lives with the attribute readers (KAGAttributes.h).
#include <string_view>

namespace mirel::app::krkrz {

class KAGLayer;

// Whether the live layer stands at the position key "l", "r", "lc", "rc"
// or "c" (centre x 200, 600, 300, 500, 400 of the 800-wide virtual
// screen): its image centre, taken back from its last screen x into
// virtual units, lies within 2 units of that x. False for any other key.
bool isLayerAtPosition(std::string_view key, const KAGLayer& layer);

} // namespace mirel::app::krkrz

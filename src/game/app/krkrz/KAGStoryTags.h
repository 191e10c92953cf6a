#pragma once
// What the tag registry and the compile-time layer states use of the story
// tags.
//
// Stand-in: the story tags' layer handling plugs in here. Until it does,
// "cl_notrans" and "ld_notrans" have their least forms, enough for the
// background and preset tags' expansions; `hasTransitionAttributes` already lives with the
// attribute readers (KAGAttributes.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/krkrz/KAGScenarioData.h"

namespace mirel::app::krkrz {

class KAGLayer;

// The story handler registered under `name`; empty for any other name.
KagTagHandler storyTagHandler(std::string_view name);

// Whether the live layer stands at the position key "l", "r", "lc", "rc"
// or "c" (centre x 200, 600, 300, 500, 400 of the 800-wide virtual
// screen): its image centre, taken back from its last screen x into
// virtual units, lies within 2 units of that x. False for any other key.
bool isLayerAtPosition(std::string_view key, const KAGLayer& layer);

// The page number of a page label "page%d" (blanks and a sign as a scan
// reads them, saturated to 32 bits); 0 when the label does not match.
std::int32_t pageNumberOfLabel(std::string_view label);

// The value of the leading hexadecimal digits of `text` (either case), -1
// when the first character is not one. Past eight digits only the last
// eight count, as a 32-bit register keeps them: scripts may carry digit
// runs of any length. The colour attributes of the layer and effect tags
// read it (KAGStoryTags_transition.cpp).
std::int32_t parseHexNumber(std::string_view text);

// The rule picture of a transition command: "rule" (empty when absent),
// except that the "RULE_CROSSFADE" entry of the configuration's
// "rule" object makes it empty and "method" "crossfade". An empty rule
// never matches. "trans", "fadein" and the layer tags read it.
std::string getTransitionRule(KAGAttributeMap& attributes);

} // namespace mirel::app::krkrz

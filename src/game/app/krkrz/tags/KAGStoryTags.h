#pragma once
// What the other tags use of the story tags.
//
// `hasTransitionAttributes` lives with the attribute readers (KAGAttributes.h),
// `isLayerAtPosCode`, which the track builder shares, with the layer helpers
// (stage/KAGLayerHelpers.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/krkrz/compile/KAGScenarioData.h"

namespace mirel::app::krkrz {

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

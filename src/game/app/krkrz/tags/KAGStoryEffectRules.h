#pragma once
// The readings and stage queries the story's effect tags share
// (KAGStoryTags_effects.cpp, KAGStoryTags_slides.cpp): the attribute rules
// that the fuzz harness also drives, and the waits on the stage's layers.
#include <cstdint>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

class KAGLayer;
class KAGService;
struct KagExecContext;

// The noise colour mode: monochrome when "monocro" is absent, else only
// when it reads 1.
bool noiseMonochrome(const KAGAttributeMap& attributes);
// The blurred range of the smudge tags: "target" when present, else
// "range"; exactly "all" 2, "fore" 1, "back" 0, anything else 2.
std::int32_t smudgeRange(const KAGAttributeMap& attributes);
// A script's effect time in ms; below 1 ms it is 1 ms, since the layer
// draws divide the elapsed time by it (the effect ends on its next frame).
std::int32_t effectDuration(std::int32_t milliseconds);

// True while the layer's image still loads; the context (may be null) is
// then not charged for the frame.
bool awaitImage(KAGLayer& layer, KagExecContext* context);

// Some layer of the stage holds a TV-off transition.
bool anyTVOffRunning(KAGService& service);

} // namespace mirel::app::krkrz

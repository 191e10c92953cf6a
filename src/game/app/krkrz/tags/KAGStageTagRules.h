#pragma once
// What every stage tag shares in reading its attributes: the colour
// condition a picture tag applies (decimal numbers and the exact yes word:
// base/KAGAttributes.h).
#include <cstdint>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

class KAGService;

// Applies the colour condition of the picture unless "nobgcond" is true, or
// "isbg" is false and the condition name ("imcond", else `storage`) begins
// with neither 'i' nor 'o'. Whether it was applied.
bool applyImageCondition(KAGService& service, const KAGAttributeMap& attributes, const char* storage);

} // namespace mirel::app::krkrz

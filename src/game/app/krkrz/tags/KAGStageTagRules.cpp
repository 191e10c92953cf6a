/*
 * Decides from a picture tag's attributes whether its colour condition is applied to the shared
 * colour state, and reports the decision.
 */
#include "game/app/krkrz/tags/KAGStageTagRules.h"

#include <string_view>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"

namespace mirel::app::krkrz {

bool applyImageCondition(KAGService& service, const KAGAttributeMap& attributes, const char* storage)
{
    const bool nobgcond = getBoolAttribute(attributes, "nobgcond", nullptr, false);
    const bool isbg = getBoolAttribute(attributes, "isbg", nullptr, false);
    const char* name = getStringAttribute(attributes, "imcond", nullptr, storage);
    // Only the first letter counts: a picture named "i01" passes without "isbg", while "room01"
    // needs it. "nobgcond" overrules both.
    const bool conditionName = name != nullptr && (*name == 'i' || *name == 'o');
    if (nobgcond || (!isbg && !conditionName)) {
        return false;
    }
    KAGColorCondition::apply(service.stateManager()->colorCondition(), name);
    return true;
}

} // namespace mirel::app::krkrz

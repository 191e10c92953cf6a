#pragma once
// Small readers shared by the track builder's layer-state units.
#include <cstring>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/KAGAttributes.h"
#include "game/app/krkrz/KAGService.h"
#include "game/app/krkrz/KAGTrackBuilder.h"
#include "game/app/krkrz/ScenarioSpan.h"

namespace mirel::app::krkrz::trackstates {

// The layer-context writers' page flags (the layer sets key pages the
// other way round: 0 fore, 1 back).
inline constexpr int kForeContextPage = 1;
inline constexpr int kBackContextPage = 0;

inline const dravel::fw::timeline::TlContext* serviceContext(KAGFixedContext which)
{
    return KAGService::instance().fixedContext(which);
}

// Whether `key` is present with exactly `value`.
inline bool hasValue(const KAGAttributeMap& attributes, const char* key, const char* value)
{
    const char* found = findAttribute(attributes, key);
    return found != nullptr && std::strcmp(found, value) == 0;
}

} // namespace mirel::app::krkrz::trackstates

/*
 * Forwards the errors of the track builder's tag states to the KAG log at level 400: the overload
 * taking attributes works out the script line, then hands over to the numeric one, which does the
 * logging.
 */
#include "game/app/krkrz/compile/KAGTrackBuilderLog.h"

#include <cstdlib>

#include "game/app/krkrz/base/KAGLog.h"

namespace mirel::app::krkrz::KAGTrackBuilder {

void logError(std::int32_t sourceLine, const char* format, std::int32_t scriptLine)
{
    // The format is one of the states' own constants.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    kagLogV(400, "KAGTrackBuilder", sourceLine, format, static_cast<int>(scriptLine));
#pragma GCC diagnostic pop
}

void logError(std::int32_t sourceLine, const char* format, const KAGAttributeMap& attributes)
{
    const char* line = findAttribute(attributes, "__line__");
    // A "__line__" of "42" is logged as 0042; text that does not start with a number gives 0, the
    // same as an absent entry.
    logError(sourceLine, format, line != nullptr ? static_cast<std::int32_t>(std::atoi(line)) : 0);
}

} // namespace mirel::app::krkrz::KAGTrackBuilder

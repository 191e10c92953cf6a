#pragma once
// The error line of a track-builder tag state.
//
// Stand-in: the scenario runtime's track-builder log plugs in here.
#include <cstdint>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz::KAGTrackBuilder {

// An error-level KAG log line of the file "KAGTrackBuilder" at
// `sourceLine`: `format` (a constant with one "%04d") with the script line.
// Nothing when the threshold is above the error level.
void logError(std::int32_t sourceLine, const char* format, std::int32_t scriptLine);

// The same with the script line of the command's "__line__" (0 when absent).
void logError(std::int32_t sourceLine, const char* format, const KAGAttributeMap& attributes);

} // namespace mirel::app::krkrz::KAGTrackBuilder

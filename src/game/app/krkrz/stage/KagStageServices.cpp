/*
 * Lets callers get a position layer's name without holding the service.
 */
#include "game/app/krkrz/stage/KagStageServices.h"

namespace mirel::app::krkrz {

const char* positionLayerName(std::uint16_t code)
{
    return KagStageServices::installed().codeLayerName(code);
}

} // namespace mirel::app::krkrz

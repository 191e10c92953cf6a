// Text reveal: how long a run takes and how glyph levels advance.
#include "game/app/krkrz/KAGTextLayer.h"

namespace mirel::app::krkrz {

// Placeholder until the reveal lands (text reveal helper replaces this file).
std::int64_t KAGTextLayer::computeDisplayTime(const std::string&) const
{
    return 0;
}

} // namespace mirel::app::krkrz

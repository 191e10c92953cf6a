/*
 * Reads a tag's schedule for callers that may have none.
 */
#include "game/app/krkrz/base/KagRunSchedule.h"

#include <algorithm>
#include <climits>

namespace mirel::app::krkrz {

std::int32_t scheduleBudget(const KagRunSchedule* run)
{
    // The cap comes before the narrowing: 3000000000 ms gives 2147483647.
    return run != nullptr ? static_cast<std::int32_t>(std::min<std::int64_t>(run->remainingBudget(), INT32_MAX)) : 0;
}

std::uint32_t scheduleFlags(const KagRunSchedule* run)
{
    return run != nullptr && run->isSkipping() ? 1u : 0u;
}

} // namespace mirel::app::krkrz

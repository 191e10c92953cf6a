// The dash as the dash and spline tags see it: running until told to stop
// or until its end has passed on the KAG clock.
#include <cstdint>

#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/KAGTransAnimation.h"
#include "game/app/krkrz/Kag.h"

namespace mirel::app::krkrz {

bool KAGLayer::isDashRunning() const
{
    if (dash_ == nullptr || dash_.get() == stoppeddash_) {
        return false;
    }
    // Counted wide: a start near the top of the clock plus a long time.
    const std::int64_t end = static_cast<std::int64_t>(dash_->start()) + dash_->duration();
    return end >= Kag::now();
}

void KAGLayer::requestDashStop()
{
    if (dash_ != nullptr) {
        stoppeddash_ = dash_.get();
    }
}

} // namespace mirel::app::krkrz

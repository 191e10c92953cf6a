/*
 * Throws a layer along a curve while fading it in and out. The constructor takes the starting
 * position and opacity from the layer; each apply works out the place directly from the eased
 * time. Nothing is added up from frame to frame, so uneven frames do not bend the path.
 */
#include "game/app/krkrz/stage/GravityMover.h"

#include <cmath>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KagEasing.h"
#include "game/app/krkrz/stage/Mover_local.h"

namespace mirel::app::krkrz {

using mover_detail::truncToInt;

GravityMover::GravityMover(const KagRunSchedule* schedule, float power, std::int32_t duration, const KAGLayer& layer,
                           float vx, float vy, float gravity)
    : JumpableMover(schedule),
      power_(power),
      startx_(layer.screenX()),
      starty_(layer.screenY()),
      vx_(vx),
      vy_(vy),
      gravity_(gravity),
      startopacity_(static_cast<std::uint8_t>(layer.opacity()))
{
    duration_ = duration == 0 ? 100 : duration;
}

bool GravityMover::apply(KAGLayer& layer)
{
    // Eased twice, as the motion was tuned with.
    const std::int32_t once = truncToInt(KagEasing::easeTime(power_, elapsed(), duration_));
    // A negative eased time is held at 0, which keeps the layer from starting behind its origin
    // and the unsigned casts below from wrapping.
    const std::int64_t f = std::max(truncToInt(KagEasing::easeTime(power_, once, duration_)), 0);
    if (f >= duration_) {
        return false;
    }
    // f² in 64 bits: a 32-bit product wraps above 65,535 ms.
    const auto squared = static_cast<double>(static_cast<std::uint64_t>(f) * static_cast<std::uint64_t>(f));
    const auto time = static_cast<double>(f);
    const double x = startx_ + vx_ * time;
    // With vy -0.5 and gravity 0.001, at 1000 ms the two terms are -500 and +500, so the layer is
    // back at its starting height.
    const double y = starty_ + vy_ * time + 0.5 * gravity_ * squared;
    layer.moveTo(static_cast<float>(x), layer.imageOffsetX(), static_cast<float>(y), 2);
    const double r = time / duration_;
    if (r < 0.1) {
        // Climbs from the starting opacity to 255: from 55, at r = 0.05, it is about 155.
        layer.setOpacity(startopacity_ + truncToInt((255 - startopacity_) * r * 10.0));
    } else if (r > 0.9) {
        // Falls from 255 towards 0: at r = 0.95 it is 127.
        layer.setOpacity(truncToInt((1.0 - r) * 2550.0));
    } else {
        layer.setOpacity(255);
    }
    return true;
}

std::shared_ptr<IMover> GravityMover::clone() const
{
    return std::make_shared<GravityMover>(*this);
}

} // namespace mirel::app::krkrz

/*
 * Moves a layer through key frames by the clock. The constructor notes the start time; each apply
 * turns the time since then into eased progress, picks the two keys around it, blends them and
 * hands the result to applyKey. At the end it places the last key exactly and returns false.
 */
#include "game/app/krkrz/stage/AffineMover.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KagRunSchedule.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagEasing.h"
#include "game/app/krkrz/stage/Mover_local.h"

namespace mirel::app::krkrz {

using mover_detail::lerp;

namespace {

void applyKey(KAGLayer& layer, const AffineKey& key)
{
    // Key angles are in degrees and are passed on in radians: 90 becomes about 1.571.
    layer.setAffineOrigin(key.pivotx, key.pivoty, key.scale, key.angle / 180.0f * std::numbers::pi_v<float>);
    layer.moveTo(key.x, layer.imageOffsetX(), key.y, 3);
    layer.setOpacity(key.opacity);
}

} // namespace

LinearMoverWithAffine::LinearMoverWithAffine(const KagRunSchedule* schedule, std::vector<AffineKey> keys, float power,
                                             std::int32_t time, std::int32_t ignored)
    : power_(power),
      time_(time < 1 ? 100 : time),
      start_(Kag::now()),
      keys_(std::move(keys)),
      jumpoffset_(scheduleBudget(schedule))
{
    (void)ignored;
    // Takes the corrected time, so duration() agrees with the length apply divides by.
    duration_ = time_;
}

bool LinearMoverWithAffine::apply(KAGLayer& layer)
{
    if (keys_.empty()) {
        return false;
    }
    const float progress =
        static_cast<float>(mover_detail::elapsedSince(start_, Kag::now(), jumpoffset_)) / static_cast<float>(time_);
    const float t = KagEasing::ease(progress, std::trunc(power_));
    // A single key has no pair to blend, so it is placed at once and the move ends on the first
    // call.
    if (t >= 1.0f || keys_.size() < 2) {
        applyKey(layer, keys_.back());
        return false;
    }
    const auto m = static_cast<float>(keys_.size() - 1);
    // With five keys m is 4; at t = 0.6 the position is 2.4, so d is 2 and f about 0.4 of the way
    // to key 3. The lower limit keeps a negative eased value from being cast to an unsigned index,
    // the upper one keeps d + 1 inside the keys.
    const std::size_t d = std::min(static_cast<std::size_t>(std::max(m * t, 0.0f)), keys_.size() - 2);
    const float f = m * t - static_cast<float>(d);
    const AffineKey& a = keys_[d];
    const AffineKey& b = keys_[d + 1];
    AffineKey now;
    now.x = lerp(a.x, b.x, f);
    now.y = lerp(a.y, b.y, f);
    now.angle = lerp(a.angle, b.angle, f);
    now.scale = lerp(a.scale, b.scale, f);
    now.opacity = mover_detail::truncToInt(lerp(static_cast<float>(a.opacity), static_cast<float>(b.opacity), f));
    now.pivotx = lerp(a.pivotx, b.pivotx, f);
    now.pivoty = lerp(a.pivoty, b.pivoty, f);
    applyKey(layer, now);
    return true;
}

std::shared_ptr<IMover> LinearMoverWithAffine::clone() const
{
    // The copy takes the start time along, so it goes on from the same point of the move.
    return std::make_shared<LinearMoverWithAffine>(*this);
}

} // namespace mirel::app::krkrz

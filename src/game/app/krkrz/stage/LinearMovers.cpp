/*
 * Moves a layer through a list of points, in straight segments or along a curve, while its opacity
 * and its depth or zoom change too. The time since construction, together with a jump offset, is
 * eased over the whole path and then split into a segment and a fraction between two points. Each
 * apply call writes that state to the layer and answers true while the path runs. Past the
 * duration, or with fewer than two points, it writes the last point's values and answers false.
 */
#include "game/app/krkrz/stage/LinearMovers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KagRunSchedule.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagEasing.h"
#include "game/app/krkrz/stage/Mover_local.h"

namespace mirel::app::krkrz {

using mover_detail::lerp;
using mover_detail::opacityOf;
using mover_detail::truncToInt;

namespace {

// Depth is a whole non-negative number while a path runs.
float wholeDepth(float value)
{
    // 2.7 becomes 2, and -0.5 becomes 0.
    return std::max(std::trunc(value), 0.0f);
}

} // namespace

// The jump offset is taken from the schedule once, at construction, and goes into every later
// elapsed time.
JumpableMover::JumpableMover(const KagRunSchedule* schedule) : start_(Kag::now()), jumpoffset_(scheduleBudget(schedule))
{
}

std::int32_t JumpableMover::elapsed() const
{
    return mover_detail::elapsedSince(start_, Kag::now(), jumpoffset_);
}

// A segment time below 1 is replaced by 100, because apply divides by it.
LinearMover::LinearMover(const KagRunSchedule* schedule, std::vector<MovePoint> points,
                         std::vector<std::uint32_t> colours, float power, std::int32_t segmentTime,
                         std::int32_t ignored)
    : JumpableMover(schedule),
      segmenttime_(segmentTime < 1 ? 100 : segmentTime),
      power_(power),
      points_(std::move(points)),
      colours_(std::move(colours))
{
    (void)ignored;
    // Colours are cut or padded with opaque white to match the points, so one index is valid for
    // both lists.
    colours_.resize(points_.size(), 0xFFFFFFFFu);
    // Taking at least 1 before subtracting stops the unsigned size from wrapping on an empty list.
    // Four points at 250 give 750; the product is formed in 64 bits and capped afterwards.
    const std::int64_t whole = static_cast<std::int64_t>(std::max<std::size_t>(points_.size(), 1) - 1) * segmenttime_;
    duration_ = whole == 0 ? 100 : static_cast<std::int32_t>(std::min<std::int64_t>(whole, INT32_MAX));
}

std::uint32_t LinearMover::easedElapsed() const
{
    const double eased = std::trunc(KagEasing::easeTime(power_, elapsed(), duration_));
    // The bounds keep the conversion to 64 bits defined for huge results; fmin also turns a NaN
    // into the upper bound.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::fmax(std::fmin(eased, 4e18), -4e18)));
}

// The mode is handed on to moveTo, and zoomFromPoint decides whether the point's third value is a
// zoom or a depth.
void LinearMover::finish(KAGLayer& layer, std::uint8_t mode, bool zoomFromPoint) const
{
    if (points_.empty()) {
        return;
    }
    const MovePoint& last = points_.back();
    layer.moveTo(last.x, layer.imageOffsetX(), last.y, mode);
    if (zoomFromPoint) {
        layer.setZoom(last.third);
    } else {
        layer.setZ(last.third);
    }
    layer.setOpacity(static_cast<std::int32_t>(opacityOf(colours_.back())));
}

bool LinearMover::apply(KAGLayer& layer)
{
    const std::uint32_t e = easedElapsed();
    if (points_.size() < 2 || e >= static_cast<std::uint32_t>(duration_)) {
        finish(layer, 2, false);
        return false;
    }
    const auto segment = static_cast<std::uint32_t>(segmenttime_);
    // The duration is at most (points - 1) * segment, so an e below it always leaves a point i +
    // 1. With three points and a segment of 200, e = 250 gives i = 1 and f = 0.25.
    const std::size_t i = e / segment;
    const float f = static_cast<float>(e % segment) / static_cast<float>(segment);
    const MovePoint& a = points_[i];
    const MovePoint& b = points_[i + 1];
    layer.setZ(wholeDepth(lerp(a.third, b.third, f)));
    layer.setOpacity(truncToInt(lerp(opacityOf(colours_[i]), opacityOf(colours_[i + 1]), f)));
    layer.moveTo(lerp(a.x, b.x, f), layer.imageOffsetX(), lerp(a.y, b.y, f), 2);
    return true;
}

// The copy keeps the start time, so it carries on from the same place on the path.
std::shared_ptr<IMover> LinearMover::clone() const
{
    return std::make_shared<LinearMover>(*this);
}

// The curve is built from the member points_, since the parameter has already been moved into the
// base.
SplineMover::SplineMover(const KagRunSchedule* schedule, std::vector<MovePoint> points,
                         std::vector<std::uint32_t> colours, float power, std::int32_t segmentTime,
                         std::int32_t ignored)
    : LinearMover(schedule, std::move(points), std::move(colours), power, segmentTime, ignored), curve_(points_)
{
}

bool SplineMover::apply(KAGLayer& layer)
{
    const std::uint32_t e = easedElapsed();
    if (points_.size() < 2 || e >= static_cast<std::uint32_t>(duration_)) {
        finish(layer, 2, false);
        return false;
    }
    const float l = static_cast<float>(e) / static_cast<float>(duration_);
    const float h = static_cast<float>(points_.size() - 1) * l;
    // Rounding in float can lift h to the last point; the cap keeps r + 1 inside the list. Four
    // points at l = 0.5 give h = 1.5, r = 1 and f = 0.5.
    const std::size_t r = std::min(static_cast<std::size_t>(h), points_.size() - 2);
    const float f = h - static_cast<float>(r);
    layer.setZ(wholeDepth(lerp(points_[r].third, points_[r + 1].third, f)));
    layer.setOpacity(truncToInt(lerp(opacityOf(colours_[r]), opacityOf(colours_[r + 1]), f)));
    layer.moveTo(curve_.evaluate(l, false), layer.imageOffsetX(), curve_.evaluate(l, true), 2);
    return true;
}

std::shared_ptr<IMover> SplineMover::clone() const
{
    return std::make_shared<SplineMover>(*this);
}

// Here the third value is a zoom, so it is blended without being cut to a whole number, and moveTo
// gets mode 1 instead of 2.
bool LinearMoverWithMagnify::apply(KAGLayer& layer)
{
    const std::uint32_t e = easedElapsed();
    if (points_.size() < 2 || e >= static_cast<std::uint32_t>(duration_)) {
        finish(layer, 1, true);
        return false;
    }
    const auto segment = static_cast<std::uint32_t>(segmenttime_);
    const std::size_t i = e / segment;
    const float f = static_cast<float>(e % segment) / static_cast<float>(segment);
    // The zoom finds its segment from the share of the whole duration, while position and opacity
    // use the integer division above.
    const float v = static_cast<float>(points_.size() - 1) * static_cast<float>(e) / static_cast<float>(duration_);
    const std::size_t j = std::min(static_cast<std::size_t>(v), points_.size() - 2);
    layer.setZoom(lerp(points_[j].third, points_[j + 1].third, v - static_cast<float>(j)));
    layer.setOpacity(truncToInt(lerp(opacityOf(colours_[i]), opacityOf(colours_[i + 1]), f)));
    layer.moveTo(lerp(points_[i].x, points_[i + 1].x, f), layer.imageOffsetX(), lerp(points_[i].y, points_[i + 1].y, f),
                 1);
    return true;
}

std::shared_ptr<IMover> LinearMoverWithMagnify::clone() const
{
    return std::make_shared<LinearMoverWithMagnify>(*this);
}

} // namespace mirel::app::krkrz

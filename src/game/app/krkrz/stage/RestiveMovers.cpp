/*
 * Places a layer along a looping path, working out its position afresh from the clock on each
 * apply, so no loop progress is stored between frames. The loop fraction picks a segment between
 * two neighbouring points or keys, and the remainder blends within that segment; where a spline
 * exists it supplies x and y from the whole fraction instead. The attached variant turns its
 * "path" attribute into keys once, at construction, and on each apply adds the position of the
 * layer it follows.
 */
#include "game/app/krkrz/stage/RestiveMovers.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KagStageServices.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/motion/MovePath.h"
#include "game/app/krkrz/stage/Mover_local.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {

using mover_detail::lerp;
using mover_detail::opacityOf;
using mover_detail::truncToInt;

// The loop counts from the clock reading taken here. The period is raised to at least 1 because
// loopFraction divides by it.
RestiveMover::RestiveMover(std::vector<MovePoint> points, std::vector<std::uint32_t> colours, float accel,
                           std::int32_t period, std::int32_t ignored, bool spline, Attributes attributes)
    : start_(Kag::now()),
      accel_(accel),
      period_(std::max(period, 1)),
      attributes_(std::move(attributes)),
      points_(std::move(points)),
      colours_(std::move(colours))
{
    (void)ignored;
    endless_ = true;
    // Tests points_, since the parameter `points` has already been moved from.
    if (spline && points_.size() > 2) {
        curve_.emplace(points_);
    }
}

// With a period of 4000, 9000 ms after the start is 2.25 turns and gives 0.25.
float RestiveMover::loopFraction() const
{
    return mover_detail::loopFraction(mover_detail::elapsedSince(start_, Kag::now(), 0), period_);
}

bool RestiveMover::colourPair(std::size_t index, std::size_t& k) const
{
    if (colours_.size() < 2) {
        return false;
    }
    // With three colours, index 1 gives k = 1 and index 4 also gives 3 - 2 = 1, so later segments
    // repeat the last blend. k + 1 is valid either way.
    k = index + 1 < colours_.size() ? index : colours_.size() - 2;
    return true;
}

bool RestiveMover::apply(KAGLayer& layer)
{
    // An empty path must leave here, because size() - 1 below would wrap around.
    if (points_.empty()) {
        return false;
    }
    const float f = loopFraction();
    const std::size_t last = points_.size() - 1;
    // Five points at f = 0.6 give g = 2.4, so index 2 and h = 0.4. The cap on index keeps index +
    // 1 on the path even if g reaches last, and leaves a single point at index 0.
    const float g = static_cast<float>(last) * f;
    const std::size_t index = std::min(static_cast<std::size_t>(g), last == 0 ? 0 : last - 1);
    const float h = g - static_cast<float>(index);
    const MovePoint& a = points_[index];
    const MovePoint& b = points_[std::min(index + 1, last)];
    const float x = curve_ ? curve_->evaluate(f, false) : lerp(a.x, b.x, h);
    const float y = curve_ ? curve_->evaluate(f, true) : lerp(a.y, b.y, h);
    std::size_t k = 0;
    // Only the alpha byte is used: 128 to 255 at h = 0.5 gives 191. Without colours the layer
    // keeps its opacity.
    if (colourPair(index, k)) {
        layer.setOpacity(truncToInt(lerp(opacityOf(colours_[k]), opacityOf(colours_[k + 1]), h)));
    } else if (colours_.size() == 1) {
        layer.setOpacity(static_cast<std::int32_t>(opacityOf(colours_[0])));
    }
    // Read before moveTo and put back after it, so the placement cannot change the layer's depth.
    const float depth = layer.z();
    layer.moveTo(x, layer.imageOffsetX(), y, 2);
    layer.setZ(depth);
    return true;
}

void RestiveMover::describe(json_t* object) const
{
    if (object == nullptr) {
        return;
    }
    // className() is virtual, so derived movers report their own name through this body.
    json_object_set_new(object, "name", json_string(className()));
    writeParams(object);
}

// json_object_set_new takes over the reference it is given, so neither the strings nor params are
// released here.
void RestiveMover::writeParams(json_t* object) const
{
    json_t* params = json_object();
    for (const auto& [key, value] : attributes_) {
        json_t* text = json_string(value.c_str());
        if (text != nullptr) {
            // Refuses (and releases the value) when the key is not UTF-8.
            json_object_set_new(params, key.c_str(), text);
        }
    }
    json_object_set_new(object, "params", params);
}

// The copy keeps start_, so it runs in step with the original.
std::shared_ptr<IMover> RestiveMover::clone() const
{
    return std::make_shared<RestiveMover>(*this);
}

// Needed because the inherited clone would build a plain RestiveMover and lose the class name.
std::shared_ptr<IMover> AttachRestiveMover::clone() const
{
    return std::make_shared<AttachRestiveMover>(*this);
}

AttachRestiveMover2::AttachRestiveMover2(std::vector<MovePoint> points, std::vector<std::uint32_t> colours, float accel,
                                         std::int32_t period, std::int32_t ignored, bool spline, Attributes attributes)
    : RestiveMover(std::move(points), std::move(colours), accel, period, ignored, spline, std::move(attributes))
{
    // Looks in attributes_, which the base constructor has filled; the parameter is moved from by
    // now.
    const auto path = attributes_.find("path");
    if (path != attributes_.end()) {
        parsePath(path->second);
    }
}

void AttachRestiveMover2::parsePath(std::string_view text)
{
    forEachPathGroup(text, [this](std::string_view group) {
        const std::vector<std::string> values = splitByComma(group);
        const auto value = [&values](std::size_t index) {
            return index < values.size() ? static_cast<float>(readPathInt(values[index])) : 0.0f;
        };
        AttachKey key;
        key.x = value(0);
        key.y = value(1);
        // Read as an integer: the largest one does not survive a float.
        key.opacity = values.size() > 2 ? readPathInt(values[2]) : 0;
        key.unused = value(3);
        // Degrees become radians here, so 90 is stored as about 1.571.
        key.angle = value(4) * std::numbers::pi_v<float> / 180.0f;
        key.scale = value(5);
        key.pivotx = value(6);
        key.pivoty = value(7);
        keys_.push_back(key);
    });
}

// Refreshes the offset that apply adds to the position. If the target layer is not found, the
// previous offset stays in force.
void AttachRestiveMover2::followTarget()
{
    const auto target = attributes_.find("target");
    if (target == attributes_.end()) {
        return;
    }
    const KAGStateManager<KAGLayer>& stage = KagStageServices::installed().runtimeStage();
    std::shared_ptr<KAGLayer> layer =
        target->second == "base" ? stage.foreBase() : stage.layerSet()->findLayer(target->second.c_str(), kForePage);
    if (!layer) {
        return;
    }
    // Rescales screen positions to a width of 800: on a 1600 wide target, 500 becomes 250. The max
    // avoids dividing by zero.
    const double factor = 800.0 / static_cast<double>(std::max(Renderer::screen().targetWidth, 1));
    attachx_ = truncToInt(factor * layer->screenX());
    attachy_ = truncToInt(factor * layer->screenY());
}

bool AttachRestiveMover2::apply(KAGLayer& layer)
{
    if (keys_.empty()) {
        return false;
    }
    const float b = loopFraction();
    const std::size_t last = keys_.size() - 1;
    float w = static_cast<float>(last) * b;
    const std::size_t d = std::min(static_cast<std::size_t>(w), last == 0 ? 0 : last - 1);
    // From here w is the fraction within segment d: four keys at b = 0.5 give 1.5, so d = 1 and w
    // = 0.5.
    w -= static_cast<float>(d);
    followTarget();
    const AttachKey& a = keys_[d];
    const AttachKey& c = keys_[std::min(d + 1, last)];
    const float x = curve_ ? curve_->evaluate(b, false) : lerp(a.x, c.x, w);
    const float y = curve_ ? curve_->evaluate(b, true) : lerp(a.y, c.y, w);
    const float s = lerp(a.scale, c.scale, w);
    const float px = lerp(a.pivotx, c.pivotx, w);
    const float py = lerp(a.pivoty, c.pivoty, w);
    const float angle = lerp(a.angle, c.angle, w);
    // The opacity pair follows the base path's colour count, within the keys.
    std::size_t k = d;
    // With six keys and three colours, d = 3 gives k = 1, so the opacities of keys 1 and 2 are
    // blended.
    if (d + 1 >= colours_.size()) {
        k = colours_.size() >= 2 ? colours_.size() - 2 : 0;
    }
    k = std::min(k, last == 0 ? 0 : last - 1);
    const AttachKey& ka = keys_[k];
    const AttachKey& kb = keys_[std::min(k + 1, last)];
    const std::int32_t opacity = truncToInt(lerp(static_cast<float>(ka.opacity), static_cast<float>(kb.opacity), w));

    const float depth = layer.z();
    // Moves back by the scaled pivot, then adds the followed offset: x 400, s 2, px 50 and
    // attachx_ 30 give 330.
    layer.moveTo(x - s * px + static_cast<float>(attachx_), layer.imageOffsetX(),
                 y - s * py + static_cast<float>(attachy_), 2);
    layer.setZ(depth);
    layer.setAffineOrigin(px, py, s, angle);
    layer.setOpacity(opacity);
    return true;
}

std::shared_ptr<IMover> AttachRestiveMover2::clone() const
{
    return std::make_shared<AttachRestiveMover2>(*this);
}

} // namespace mirel::app::krkrz

/*
 * Animates one layer by polling: `update` is called until it returns true, and each call works out
 * the state from the clock, not from the step before, so uneven calls add up no error. The eased
 * time becomes a fraction between the start and end values, and `placeCentred` turns a centre into
 * the layer's left and top. The start time and the delay are rewritten on the way, so a mover
 * serves one run.
 */
#include "game/app/krkrz/tags/LayerMover.h"

#include <algorithm>
#include <cmath>

#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagEasing.h"
#include "game/app/krkrz/stage/KAGLayer.h"

namespace mirel::app::krkrz {
namespace {

float lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

} // namespace

LayerMover::LayerMover(std::shared_ptr<KAGLayer> layer, float fromX, float toX, float fromY, float toY,
                       float fromOpacity, float toOpacity, float fromScale, float toScale, bool centred, float duration,
                       float easing, float delay)
    : layer_(std::move(layer)),
      fromX_(fromX),
      toX_(toX),
      fromY_(fromY),
      toY_(toY),
      fromOpacity_(fromOpacity),
      toOpacity_(toOpacity),
      fromScale_(fromScale),
      toScale_(toScale),
      centred_(centred),
      duration_(duration),
      easing_(easing),
      delay_(delay),
      startTime_(Kag::now())
{
}

LayerMover::~LayerMover() = default;

void LayerMover::applyOpacity(float opacity)
{
    // Truncated, then clamped: the tint's low 24 bits stay as they were.
    const float scaled = std::trunc(opacity * 255.0f);
    // Clamping comes before the cast, so the integer is in range: 0.5 gives 127, and 1.2 gives
    // 306, cut to 255.
    layer_->setOpacity(static_cast<std::int32_t>(std::clamp(scaled, 0.0f, 255.0f)));
}

bool LayerMover::update()
{
    const std::int32_t now = Kag::now();
    if (updateCount_ == 0) {
        // Time counts from the first step, not from construction, so a mover may be made well
        // before it runs.
        startTime_ = now;
    }
    ++updateCount_;
    if (delay_ > 0.0f) {
        if (static_cast<float>(now - startTime_) < delay_) {
            return false;
        }
        // The wait ends once and the clock restarts here. With a delay of 100 and a step at 130
        // ms, the animation starts at 130 and the 30 ms over are not made up.
        delay_ = 0.0f;
        startTime_ = now;
    }
    const float eased = KagEasing::easeTime(easing_, static_cast<std::uint32_t>(now - startTime_), duration_);
    // Whole milliseconds, as an unsigned count.
    const auto easedMs = static_cast<float>(static_cast<std::uint32_t>(std::max(eased, 0.0f)));
    // A duration of 0 ends here at the first step past the delay, which keeps the division below
    // from dividing by zero. The end values are applied as given, free of rounding.
    if (easedMs >= duration_) {
        layer_->setLeft(toX_, 0.0f);
        layer_->setTop(toY_);
        applyOpacity(toOpacity_);
        placeCentred(toX_, toY_, toScale_);
        return true;
    }
    const float t = easedMs / duration_;
    const float y = lerp(fromY_, toY_, t);
    layer_->setTop(y);
    applyOpacity(lerp(fromOpacity_, toOpacity_, t));
    placeCentred(lerp(fromX_, toX_, t), y, lerp(fromScale_, toScale_, t));
    return false;
}

void LayerMover::placeCentred(float x, float y, float scale)
{
    if (!centred_) {
        return;
    }
    // A layer's left and top are virtual pixels while its picture's sides
    // are the screen buffer's: the picture's half sides are taken back into
    // virtual pixels (1 : 1 on an undivided 800 x 600 screen).
    const float perVirtualX = virtualToBufferX();
    const float perVirtualY = virtualToBufferY();
    const auto w = static_cast<float>(layer_->getImageWidth());
    const auto h = static_cast<float>(layer_->getImageHeight());
    // A picture 200 wide at scale 0.5 centred on x = 400 starts at 350 with a factor of 1, and at
    // 375 with a factor of 2.
    layer_->setLeft(std::trunc(x - w * scale / perVirtualX * 0.5f), 0.0f);
    layer_->setTop(std::trunc(y - h * scale / perVirtualY * 0.5f));
    layer_->setZoom(scale);
}

float virtualToBufferX()
{
    const float factor = Renderer::screen().contentScaleX * Renderer::values().renderScale;
    // `placeCentred` divides by this, so a factor of zero or less becomes 1.
    return factor > 0.0f ? factor : 1.0f;
}

float virtualToBufferY()
{
    const float factor = Renderer::screen().scaleY * Renderer::values().renderScale;
    return factor > 0.0f ? factor : 1.0f;
}

} // namespace mirel::app::krkrz

#include "game/app/util/TimerObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/app/debug/GameLog.h"

namespace mirel::app::util {

TimerObject::TimerObject(float duration, FinishCallback onFinish, ProgressCallback onProgress)
    : onFinish_(std::move(onFinish)), onProgress_(std::move(onProgress)), duration_(duration)
{
}

void TimerObject::start()
{
    if (running_) {
        MIREL_LOG_ERROR("timer allready started");
        return;
    }
    elapsed_ = 0.0f;
    running_ = true;
}

void TimerObject::advance(float dt)
{
    if (!running_) {
        return;
    }
    elapsed_ += dt;
    if (elapsed_ >= duration_) {
        running_ = false;
        if (onFinish_) {
            onFinish_();
        }
    } else if (onProgress_) {
        onProgress_(elapsed_);
    }
}

void TimerObject::setEasing(int direction, float rate)
{
    direction_ = direction;
    rate_ = rate;
}

double TimerObject::getEasedProgress() const
{
    if (!running_) {
        return -1.0;
    }
    if (elapsed_ < 0.0f || elapsed_ > duration_) {
        return 1.0;
    }
    const float scaled = elapsed_ * rate_;
    const float angle = std::min(std::max(scaled, 0.0f), kHalfPi);
    switch (direction_) {
    case kEaseSine:
        return std::sin(angle);
    case kEaseCosine:
        return 1.0 - std::sin(kHalfPi - angle);
    default:
        return std::min(scaled, 1.0f);
    }
}

} // namespace mirel::app::util

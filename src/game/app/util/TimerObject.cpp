/*
 * Counts time up to a duration, calling back with the progress on the way and once at the end.
 */
#include "game/app/util/TimerObject.h"

#include <utility>

#include "game/app/util/GameLog.h"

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
        // Cleared before the callback, so that onFinish_ may call start() again and leave the
        // timer running.
        running_ = false;
        if (onFinish_) {
            onFinish_();
        }
    } else if (onProgress_) {
        onProgress_(elapsed_);
    }
}

} // namespace mirel::app::util

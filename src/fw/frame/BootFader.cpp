/*
 * Times a fade by summed steps: start records the clock, and update raises ready_ once the
 * difference reaches the duration.
 */
#include "fw/frame/BootFader.h"

namespace dravel::fw::frame {

void BootFader::start(int direction, float duration, const std::array<float, 4>& colour)
{
    direction_ = direction;
    startTime_ = clock_;
    duration_ = duration;
    colour_ = colour;
    // An empty fade is ready without any update.
    ready_ = duration <= 0.0f;
    done_ = false;
}

void BootFader::update(float step)
{
    clock_ += step;
    if (!ready_ && clock_ - startTime_ >= duration_) {
        ready_ = true;
    }
}

} // namespace dravel::fw::frame

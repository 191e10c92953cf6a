/*
 * Gathers button changes as raw bits and has update publish them, with the repeats and the wheel,
 * as the out values that readers see. endFrame clears the raw presses, releases and wheel, so it
 * must follow update; the out values stay until the next update.
 */
#include "dravel/fw/input/MouseDevice.h"

#include <cstddef>

namespace dravel::fw::input {

// A press and release within one frame leave both bits set, though the button is no longer held.
void MouseDevice::onButton(uint8_t bit, bool pressed)
{
    if (pressed) {
        pressed_ |= bit;
        held_ |= bit;
    } else {
        released_ |= bit;
        held_ = static_cast<uint8_t>(held_ & ~bit);
    }
}

void MouseDevice::update(float dt)
{
    uint8_t repeat = 0;
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const uint8_t bit = kButtons[i];
        if ((held_ & bit) == 0) {
            continue;
        }
        // Held bits outlive the frame, so a press bit marks a new press (also
        // a release and press again within one frame).
        const bool newPress = (pressed_ & bit) != 0;
        if (repeatTimers_[i].step(newPress, dt)) {
            repeat |= bit;
        }
    }

    outHeld_ = held_;
    outPressed_ = pressed_;
    outReleased_ = released_;
    outRepeat_ = repeat;
    wheelCopy_ = wheel_;
    // The wheel acts as a button pressed for one update. Its bits never enter held_, so no release
    // follows.
    if (wheel_ > 0) {
        outHeld_ |= kWheelUp;
        outPressed_ |= kWheelUp;
    } else if (wheel_ < 0) {
        outHeld_ |= kWheelDown;
        outPressed_ |= kWheelDown;
    }
}

void MouseDevice::endFrame()
{
    pressed_ = 0;
    released_ = 0;
    wheel_ = 0;
}

void MouseDevice::clear()
{
    wheel_ = 0;
    wheelCopy_ = 0;
    outHeld_ = outPressed_ = outReleased_ = outRepeat_ = 0;
    held_ = pressed_ = released_ = 0;
    x_ = 0;
    y_ = 0;
    for (RepeatTimer& timer : repeatTimers_) {
        timer.remaining = 0.0f;
    }
}

} // namespace dravel::fw::input

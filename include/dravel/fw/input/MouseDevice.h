#pragma once
// The mouse device of the engine Input: button bits set by the window's
// mouse-button entry point, the wheel and the cursor position, turned into
// the held / pressed / released / repeat outputs once per frame.
//
// Held buttons stay held across frames: the end of the frame clears only the
// one-frame bits, so a button kept down repeats on the keyboard's timing
// (first in the press frame, then after 0.5 s, then every 0.1 s) rather than
// in every frame.
#include <array>
#include <cstdint>

#include "dravel/fw/input/RepeatTimer.h"

namespace dravel::fw::input {

class MouseDevice {
public:
    static constexpr uint8_t kLeft = 0x01;
    static constexpr uint8_t kMiddle = 0x02;
    static constexpr uint8_t kRight = 0x04;
    // Carried by outHeld and outPressed while the wheel value is non-zero.
    static constexpr uint8_t kWheelUp = 0x08;
    static constexpr uint8_t kWheelDown = 0x10;

    // One button bit (kLeft, kMiddle or kRight) pressed or released.
    void onButton(uint8_t bit, bool pressed);
    void setWheel(int value) { wheel_ = value; }
    int wheel() const { return wheel_; }
    // The wheel value as of the last update.
    int wheelCopy() const { return wheelCopy_; }
    void setPosition(int x, int y)
    {
        x_ = x;
        y_ = y;
    }
    int x() const { return x_; }
    int y() const { return y_; }

    // Once per frame: repeat timers and the out* results. The engine frame
    // calls endFrame between two updates.
    void update(float dt);
    // End of the engine frame: clears pressed, released and the wheel.
    void endFrame();
    // Forgets buttons, wheel, outputs, position and repeat remaining times.
    void clear();

    uint8_t held() const { return held_; }
    uint8_t outHeld() const { return outHeld_; }
    uint8_t outPressed() const { return outPressed_; }
    uint8_t outReleased() const { return outReleased_; }
    uint8_t outRepeat() const { return outRepeat_; }

private:
    static constexpr std::array<uint8_t, 3> kButtons = {kLeft, kMiddle, kRight};

    int wheelCopy_ = 0;
    int wheel_ = 0;
    uint8_t outHeld_ = 0;
    uint8_t outPressed_ = 0;
    uint8_t outReleased_ = 0;
    uint8_t outRepeat_ = 0;
    uint8_t held_ = 0;
    uint8_t pressed_ = 0;
    uint8_t released_ = 0;
    // Left, middle, right.
    std::array<RepeatTimer, 3> repeatTimers_{};
    int x_ = 0;
    int y_ = 0;
};

} // namespace dravel::fw::input

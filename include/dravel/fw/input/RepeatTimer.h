#pragma once
// Auto-repeat timing shared by the keyboard keys and the mouse buttons: the
// repeat fires in the frame of the press, again once the first delay has run
// out, and from then on every interval while the input stays held.

namespace dravel::fw::input {

struct RepeatTimer {
    static constexpr float kDefaultDelay = 0.5f;
    static constexpr float kDefaultInterval = 0.1f;

    float delay = kDefaultDelay;
    float interval = kDefaultInterval;
    float remaining = 0.0f;

    // One frame of a held input; true when the repeat fires in this frame.
    bool step(bool newPress, float dt)
    {
        if (newPress) {
            remaining = delay;
            return true;
        }
        remaining -= dt;
        if (remaining <= 0.0f) {
            remaining = interval;
            return true;
        }
        return false;
    }
};

} // namespace dravel::fw::input

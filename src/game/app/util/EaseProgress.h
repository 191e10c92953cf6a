#pragma once
// Elapsed time turned into an eased 0..1 curve, for the story frame's fades
// and slides. The owner moves `elapsed` itself while it lies within
// 0..duration.

namespace mirel::app::util {

struct EaseProgress {
    // Curves; any other value is linear.
    static constexpr int kSineIn = 0;  // sin(a)
    static constexpr int kSineOut = 1; // 1 - sin(pi/2 - a)
    // Written as the curves have always used it, not as M_PI / 2.
    static constexpr float kHalfPi = 1.5707964f;

    int curve = kSineIn;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool running = false;
    float scale = 1.0f;

    // -1 when not running; 1 when elapsed lies outside 0..duration;
    // otherwise, with a = elapsed x scale and the angle a clamped to
    // 0..pi/2: sin(angle), 1 - sin(pi/2 - angle), or a clamped to 0..1.
    double value() const;
};

} // namespace mirel::app::util

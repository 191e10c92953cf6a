#pragma once
// The screen fader the root frame shows while the OBB data is mounted. The
// boot state machine sets the mount flags; the mount thread sets
// mount-finished, which is why that flag is atomic.
//
// Stand-in: the system sub-frames work plugs the real fader's drawing in here.
// Until then the fader steps its clock, reports ready and done from it, and
// draws nothing.
#include <array>
#include <atomic>

namespace dravel::fw::frame {

class BootFader {
public:
    // +1 fades in (to the colour), -1 fades out.
    void start(int direction, float duration, const std::array<float, 4>& colour);
    // Advances the clock; ready once the fade has run its duration.
    void update(float step);
    void draw() {}

    int direction_ = 0;
    float startTime_ = 0.0f;
    float duration_ = 0.0f;
    std::array<float, 4> colour_{0.0f, 0.0f, 0.0f, 1.0f};
    float clock_ = 0.0f;
    bool ready_ = false;
    bool done_ = false;
    bool mountStarted_ = false;
    std::atomic<bool> mountFinished_{false};
};

} // namespace dravel::fw::frame

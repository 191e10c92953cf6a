#pragma once
// A finger on one hit area across the whole frames of a component scene.
// In a running menu the touch manager refreshes every held touch at the
// start of each frame (a finger that did not move stands still, its frame
// figures back to 0) and the hit area acts on it in the frame's update
// pass, after the pre-update pass: so a stroke moves what follows it (a
// scroll view's drag) one frame later. The scene calls `beginFrame` before
// its passes; press and strokes stand for that frame's refresh.
#include <cstdint>

#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../touch/ScriptedTouchDriver.h"

namespace dravel::test {

class SceneFinger {
public:
    explicit SceneFinger(tvn::gui::CollisionNode& node) : driver_(node) { driver_.setUpdatesNode(false); }

    // Down at (x, y), seen by the next frame.
    void press(std::int32_t x, std::int32_t y, std::int32_t flags = 0)
    {
        driver_.pressAt(x, y, flags);
        down_ = true;
        refreshed_ = true;
    }
    // Found at (x, y) by the next frame.
    void moveTo(std::int32_t x, std::int32_t y)
    {
        driver_.moveTo(x, y);
        down_ = true;
        refreshed_ = true;
    }
    // Lifted at (x, y) a step after the last refresh; the hit area acts on
    // it at once, outside a frame.
    void lift(std::int32_t x, std::int32_t y)
    {
        driver_.setUpdatesNode(true);
        driver_.releaseAt(x, y);
        driver_.setUpdatesNode(false);
        down_ = false;
        refreshed_ = false;
    }
    // The touch manager's refresh at the start of a frame: a held finger
    // that no stroke moved stands still for `dt`.
    void beginFrame(float dt)
    {
        if (down_ && !refreshed_) {
            driver_.hold(dt);
        }
        refreshed_ = false;
    }
    bool isDown() const { return down_; }

private:
    ScriptedTouchDriver driver_;
    bool down_ = false;
    // A press or stroke already stands for the coming frame's refresh.
    bool refreshed_ = false;
};

} // namespace dravel::test

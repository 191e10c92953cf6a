#pragma once
// The pad layer over the pad record: the button names and the pad state the
// menus read, stepped once per frame while pads exist.
// Stand-in: the pad layer (button names per pad type, the state display)
// plugs in here; until then a step only copies the pad's type and held mask.
#include <cstdint>

namespace dravel::fw::input {

class GamePad;

class GamePadLayer {
public:
    void update(const GamePad& pad);

    int padType() const { return padType_; }
    uint32_t held() const { return held_; }
    int updateCount() const { return updateCount_; }

private:
    int padType_ = 0;
    uint32_t held_ = 0;
    int updateCount_ = 0;
};

} // namespace dravel::fw::input

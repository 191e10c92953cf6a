#pragma once
// The pad record the pad poll feeds, and the pad-facing part of the engine
// Input that the poll reads and writes.
// Stand-in: the input and pads work replaces both with the full pad device
// and Input; until then the record keeps its raw data and derives the four
// button masks from its button map, and PadInput holds only the flags the
// pad poll uses.
#include <array>
#include <cstdint>

namespace dravel::fw::input {

class GamePad {
public:
    static constexpr int kButtonCount = 28;
    static constexpr int kAxisCount = 6;
    static constexpr int kDefaultPadType = 3;

    GamePad();

    // Zeroes the state masks, axes and raw copies.
    void resetState();
    // Takes one poll's raw data; `blocked` keeps the pad idle.
    void update(float dt, const unsigned char* buttons, int buttonCount, const float* axes,
                int axisCount, int layout, bool blocked);

    void setIdentityMaps();

    int boundSlot = -1;
    uint32_t deviceId = 0;
    int padType = kDefaultPadType;
    std::array<uint8_t, kButtonCount> buttonMap{};
    std::array<uint8_t, kAxisCount> axisMap{};
    bool active = false;
    bool customMap = false;
    uint32_t held = 0;
    uint32_t trigger = 0;
    uint32_t release = 0;
    uint32_t repeat = 0;
    std::array<float, kAxisCount> axes{};
    std::array<uint8_t, kButtonCount> rawButtons{};
    std::array<float, kAxisCount> rawAxes{};
    int updateCount = 0;
};

struct PadInput {
    // Set while some joystick slot holds a pad.
    bool padPresent = false;
    // The Input has its key-action table (the pad device is usable).
    bool initialized = false;
    int currentHold = 0;
    // Bit n set when hold n is valid (1, 2, 4, 8, 16 for holds 0 to 4).
    uint32_t validHoldMask = 1;
    GamePad pad;

    // Switches to hold 0; false when hold 0 is not valid.
    bool changeCurrentPadHold(int hold);
};

} // namespace dravel::fw::input

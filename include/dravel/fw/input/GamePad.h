#pragma once
// The pad record the pad poll feeds; the engine Input owns it.
// Stand-in: the full pad device (key layouts, repeat, analog tests) plugs in
// here; until then the record keeps its raw data and derives the four button
// masks from its button map.
#include <array>
#include <cstdint>

namespace dravel::fw::input {

class GamePad {
public:
    static constexpr int kButtonCount = 28;
    static constexpr int kAxisCount = 6;
    static constexpr int kDefaultPadType = 3;
    // The layout value that selects the layout saved in the system settings.
    static constexpr int kSavedPadLayout = 5;
    static constexpr const char* kSavedPadLayoutKey = "sys_game_pad_name";

    GamePad();

    // Zeroes the state masks, axes and raw copies.
    void resetState();
    // Takes one poll's raw data; `blocked` keeps the pad idle.
    void update(float dt, const unsigned char* buttons, int buttonCount, const float* axes, int axisCount, int layout,
                bool blocked);

    void setIdentityMaps();

    // Selects the pad's button layout: kSavedPadLayout reads the layout saved
    // under kSavedPadLayoutKey in the save database (kDefaultPadType when
    // none is saved or no database exists); other values are taken as they
    // are. Stand-in: the fixed button mappings of each layout plug in here;
    // until then the pad keeps the chosen layout number.
    void applyPadLayout(int layout);

    int boundSlot = -1;
    uint32_t deviceId = 0;
    int padType = kDefaultPadType;
    int buttonLayout = kDefaultPadType;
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

} // namespace dravel::fw::input

#include "dravel/fw/input/GamePad.h"

#include <algorithm>

#include "dravel/fw/db/Database.h"

namespace dravel::fw::input {

GamePad::GamePad()
{
    setIdentityMaps();
}

void GamePad::setIdentityMaps()
{
    for (int i = 0; i < kButtonCount; ++i) {
        buttonMap[i] = static_cast<uint8_t>(i);
    }
    for (int i = 0; i < kAxisCount; ++i) {
        axisMap[i] = static_cast<uint8_t>(i);
    }
}

void GamePad::applyPadLayout(int layout)
{
    if (layout == kSavedPadLayout) {
        const db::Database* database = db::Database::getInstance();
        layout = database != nullptr ? static_cast<int>(database->getInteger(kSavedPadLayoutKey, kDefaultPadType))
                                     : kDefaultPadType;
    }
    buttonLayout = layout;
}

void GamePad::resetState()
{
    held = trigger = release = repeat = 0;
    axes.fill(0.0f);
    rawButtons.fill(0);
    rawAxes.fill(0.0f);
}

void GamePad::update(float /*dt*/, const unsigned char* buttons, int buttonCount, const float* axisValues,
                     int axisCount, int /*layout*/, bool blocked)
{
    ++updateCount;
    rawButtons.fill(0);
    rawAxes.fill(0.0f);
    std::copy_n(buttons, std::clamp(buttonCount, 0, kButtonCount), rawButtons.begin());
    std::copy_n(axisValues, std::clamp(axisCount, 0, kAxisCount), rawAxes.begin());

    uint32_t nowHeld = 0;
    std::array<float, kAxisCount> nowAxes{};
    if (!blocked) {
        for (int i = 0; i < kButtonCount; ++i) {
            if (rawButtons[buttonMap[i] % kButtonCount] != 0) {
                nowHeld |= 1u << i;
            }
        }
        for (int i = 0; i < kAxisCount; ++i) {
            nowAxes[i] = rawAxes[axisMap[i] % kAxisCount];
        }
    }
    trigger = nowHeld & ~held;
    release = held & ~nowHeld;
    held = nowHeld;
    axes = nowAxes;
}

} // namespace dravel::fw::input

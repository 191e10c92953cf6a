#include "fw/platform/glfw/PadPoll.h"

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/frame/MainFrame.h"
#include "fw/platform/glfw/Glfwp.h"
#include "dravel/fw/input/Input.h"

#include <algorithm>
#include <array>
#include <vector>

namespace dravel::fw::platform {
namespace {

constexpr uint32_t kUnknownDeviceId = 0xFFFFFFFFu;
constexpr uint32_t kXInputDeviceId = 0xA1234567u;

struct PadFamily {
    uint16_t vendor;
    std::initializer_list<uint16_t> products;
    int type;
};

const std::array<PadFamily, 4> kPadFamilies = {{
    {0x045E,
     {0x0202, 0x0285, 0x0287, 0x0288, 0x0289, 0x028E, 0x0291, 0x02A0, 0x02A1, 0x02D1,
      0x02DD, 0x02E0, 0x02E3, 0x02E6, 0x02EA, 0x02FD, 0x02FF, 0x0719, 0x0B0A, 0x0B12},
     1},
    {0x046D, {0xC21D, 0xC21E, 0xC21F, 0xC242, 0xCA84, 0xCA88, 0xCA8A, 0xCAA3}, 1},
    {0x056E, {0x2004}, 1},
    {0x054C, {0x0268, 0x0306, 0x042F, 0x05C4, 0x05C5, 0x09CC, 0x0BA0}, 0},
}};

constexpr std::array<uint8_t, 18> kType1Buttons = {2, 0, 1, 3, 4, 5, 10, 11, 6, 7, 8, 9, 12, 12, 14, 15, 16, 17};
constexpr std::array<uint8_t, 6> kType1Axes = {0, 1, 4, 3, 2, 2};

PadPollState g_padPoll;

void releaseSlot(input::Input& input, int slot)
{
    input::GamePad& pad = input.pad();
    if (pad.boundSlot == slot) {
        pad.boundSlot = -1;
        if (pad.active) {
            pad.resetState();
        }
        pad.active = false;
        pad.deviceId = 0;
    }
}

void applyPadType(input::GamePad& pad, uint32_t deviceId)
{
    pad.deviceId = deviceId;
    pad.padType = padTypeForDevice(deviceId);
    if (pad.padType == 6) {
        pad.setIdentityMaps();
    } else if (!pad.customMap && pad.padType == 1) {
        std::copy(kType1Buttons.begin(), kType1Buttons.end(), pad.buttonMap.begin());
        std::copy(kType1Axes.begin(), kType1Axes.end(), pad.axisMap.begin());
    } else if (!pad.customMap && pad.padType == 0) {
        pad.setIdentityMaps();
    }
}

bool padIfInactive()
{
    if (!g_padPoll.padIfInactiveRead) {
        g_padPoll.padIfInactiveRead = true;
        g_padPoll.padIfInactive = util::DravelConfig::getBool("pad_if_inactive", false);
    }
    return g_padPoll.padIfInactive;
}

void servePad(frame::MainFrame& root, input::Input& input, int slot, float dt, bool focused)
{
    input::GamePad& pad = input.pad();
    const int hold = input.currentHold;
    if (hold >= 1 && hold <= 4 && (input.validHoldMask & (1u << hold)) == 0) {
        input.changeCurrentPadHold(0);
    }
    int buttonCount = 0;
    int axisCount = 0;
    const unsigned char* buttons = glfwp::getJoystickButtons(slot, buttonCount);
    const float* axes = glfwp::getJoystickAxes(slot, axisCount);
    std::vector<unsigned char> idleButtons;
    std::vector<float> idleAxes;
    if (!focused && !padIfInactive()) {
        idleButtons.assign(static_cast<size_t>(buttonCount), 0);
        idleAxes.assign(static_cast<size_t>(axisCount), 0.0f);
        buttons = idleButtons.data();
        axes = idleAxes.data();
    }
    // The pad device is usable once the Input is initialised.
    if (input.isActive() && pad.boundSlot < 0) {
        pad.boundSlot = slot;
        pad.active = true;
    }
    const uint32_t published = glfwp::polledSlot() == slot ? glfwp::polledDeviceId() : 0;
    if (published != kUnknownDeviceId && published != pad.deviceId) {
        applyPadType(pad, published);
    }
    if (input.isActive() && pad.boundSlot == slot) {
        pad.update(dt, buttons, buttonCount, axes, axisCount, input.currentHold, root.isPadInputBlocked());
    }
}

bool anySlotHoldsPad()
{
    for (int slot = 0; slot < glfwp::kSlotCount; ++slot) {
        if (glfwp::pollJoystick(slot) == 1) {
            return true;
        }
    }
    return false;
}

} // namespace

PadPollState& padPollState()
{
    return g_padPoll;
}

int padTypeForDevice(uint32_t deviceId)
{
    if (deviceId == kXInputDeviceId) {
        return 6;
    }
    const auto vendor = static_cast<uint16_t>(deviceId >> 16);
    const auto product = static_cast<uint16_t>(deviceId & 0xFFFFu);
    for (const PadFamily& family : kPadFamilies) {
        if (family.vendor == vendor &&
            std::find(family.products.begin(), family.products.end(), product) != family.products.end()) {
            return family.type;
        }
    }
    return input::GamePad::kDefaultPadType;
}

void checkPadPresence()
{
    if (input::Input* input = input::Input::getInstance()) {
        input->padPresent = anySlotHoldsPad();
    }
}

void pollPadInput(frame::MainFrame& root, float dt, bool focused)
{
    input::Input* instance = input::Input::getInstance();
    if (instance == nullptr) {
        return;
    }
    input::Input& input = *instance;
    if (!input.padPresent) {
        for (int slot = 0; slot < glfwp::kSlotCount; ++slot) {
            releaseSlot(input, slot);
        }
    }
    bool taken = false;
    for (int slot = 0; slot < glfwp::kSlotCount; ++slot) {
        int& warmUp = g_padPoll.warmUp[slot];
        if (taken || glfwp::pollJoystick(slot) != 1) {
            warmUp = 0;
            releaseSlot(input, slot);
            continue;
        }
        taken = true;
        if (warmUp < PadPollState::kWarmUpPolls) {
            ++warmUp;
            releaseSlot(input, slot);
            continue;
        }
        servePad(root, input, slot, dt, focused);
    }
    // The walk polls every slot up to the first pad, so it also tells presence.
    input.padPresent = taken;
}

} // namespace dravel::fw::platform
